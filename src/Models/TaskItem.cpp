/*
 * Converts tasks to and from JSON and drag data, and derives their source labels, deadline and
 * overdue state. decode() and encode() use the same 21 keys, so a new field belongs in both, and
 * in qHash(). decode() reads into locals first, because createdAt feeds later fallbacks, and then
 * builds the task in one step. The drag functions leave the format to DragPayload, and the two
 * that deal with QMimeData share dragMimeType.
 */
#include "Models/TaskItem.h"

#include "Models/RecordHash.h"

#include "Models/DragPayload.h"

using namespace Qt::StringLiterals;

std::optional<LinearRef> TaskItem::linear() const {
    if (const auto* ref = source.linearRef()) return *ref;
    return std::nullopt;
}

// Only a Linear task has a deadline: a dueDate on any other task is ignored here, and so by
// isOverdue().
std::optional<QDateTime> TaskItem::deadline() const { return isLinear() ? dueDate : std::nullopt; }

// The first match wins, and Fireflies is asked last: a Slack task that also carries a Fireflies
// reference counts as Slack.
std::optional<PlenwickTriageSource> TaskItem::todaySource() const {
    if (isSlack()) return PlenwickTriageSource::slack;
    if (isLinear()) return PlenwickTriageSource::linear;
    if (isGitHub()) return PlenwickTriageSource::github;
    if (isFireflies()) return PlenwickTriageSource::fireflies;
    return std::nullopt;
}

std::optional<QString> TaskItem::todaySourceName() const {
    const std::optional<PlenwickTriageSource> from = todaySource();
    if (!from) return std::nullopt;
    switch (*from) {
    case PlenwickTriageSource::slack: return QStringLiteral("Slack");
    case PlenwickTriageSource::linear: return QStringLiteral("Linear");
    case PlenwickTriageSource::github: return QStringLiteral("GitHub");
    case PlenwickTriageSource::fireflies: return QStringLiteral("Fireflies");
    // A triage source outside the four above has no name here.
    default: return std::nullopt;
    }
}

// Goes by the kind of the source and dereferences the matching reference unchecked, so kind() and
// the stored reference must agree. A Slack channel named design gives "#design".
std::optional<QString> TaskItem::todaySourceRef() const {
    switch (source.kind()) {
    case TaskSource::Kind::linear: return source.linearRef()->identifier;
    case TaskSource::Kind::github: return GitHubRef::identifier(source.githubRef()->repo, source.githubRef()->number);
    case TaskSource::Kind::slack: return QStringLiteral("#") + source.slackRef()->channelName;
    case TaskSource::Kind::local: break;
    }
    // Reached only by a local source, so a Linear, GitHub or Slack reference takes precedence over
    // the transcript title.
    if (fireflies) return fireflies->transcriptTitle;
    return std::nullopt;
}

QVariant TaskItem::qmlTodaySource() const {
    const std::optional<PlenwickTriageSource> from = todaySource();
    return from ? QVariant(rawValue(*from)) : QVariant();
}

bool TaskItem::isOverdue(const QDateTime& asOf, const QTimeZone& zone) const {
    if (isCompleted) return false;
    // Compares with the start of the day in the given zone, not with the moment itself. If asOf is
    // 00:30 UTC on the 10th and the zone is five hours behind, the day is still the 9th: a time of
    // 08:00 on the 9th there is not overdue, 23:59 on the 8th is.
    const QDateTime startOfDay = asOf.toTimeZone(zone).date().startOfDay(zone);
    if (const auto due = deadline(); due && *due < startOfDay) return true;
    // A past scheduled start counts for a task of any source, with or without a deadline.
    return scheduledStart && *scheduledStart < startOfDay;
}

QByteArray TaskItem::dragPayload() const { return DragPayload::bytes(*this); }

TaskItem TaskItem::fromDragPayload(const QByteArray& payload) { return DragPayload::decode<TaskItem>(payload); }

void TaskItem::writeDragData(QMimeData& mime) const { DragPayload::write(mime, dragMimeType, *this); }

std::optional<TaskItem> TaskItem::fromDragData(const QMimeData& mime) {
    return DragPayload::read<TaskItem>(mime, dragMimeType);
}

TaskItem TaskItem::decode(json::ObjectReader& r) {
    json::Decoder& d = r.decoder();
    // Keys in declaration order: the first bad one ends the read.
    auto id = r.valueOr<QUuid>("id"_L1, [] { return QUuid::createUuid(); });
    auto title = r.value<QString>("title"_L1, {});
    auto notes = r.value<QString>("notes"_L1, {});
    // Must be read before sortOrder and updatedAt, which both fall back to it.
    const QDateTime createdAt = r.valueOr<QDateTime>("createdAt"_L1, [&] { return d.now(); });
    auto dueDate = r.optional<QDateTime>("dueDate"_L1);
    auto scheduledStart = r.optional<QDateTime>("scheduledStart"_L1);
    const qint64 durationMinutes = r.value<qint64>("durationMinutes"_L1, 30);
    const bool isCompleted = r.value<bool>("isCompleted"_L1, false);
    auto completedAt = r.optional<QDateTime>("completedAt"_L1);
    const bool isSomeday = r.value<bool>("isSomeday"_L1, false);
    auto deletedAt = r.optional<QDateTime>("deletedAt"_L1);
    auto source = r.value<TaskSource>("source"_L1, TaskSource::local());
    // Seconds since the epoch with the fraction kept, by the same formula as created(): 1500 ms
    // gives 1.5.
    const double sortOrder =
        r.valueOr<double>("sortOrder"_L1, [&] { return double(createdAt.toMSecsSinceEpoch()) / 1000.0; });
    // Falls back to the creation time rather than the clock, so reading an old task does not make
    // it look freshly changed.
    auto updatedAt = r.value<QDateTime>("updatedAt"_L1, createdAt);
    // A calendar key repeats across a user's tasks: equal ones share one block.
    auto blockCalendarKey = d.sharedValue(SharedOptional<QString>(r.optional<QString>("blockCalendarKey"_L1)));
    auto blockEventId = r.optional<QString>("blockEventId"_L1);
    auto blockSignature = r.optional<QString>("blockSignature"_L1);
    // Has three states: absent stays distinct from false.
    auto blockOnCalendar = r.optional<bool>("blockOnCalendar"_L1);
    auto blockCalendarChoice = d.sharedValue(SharedOptional<QString>(r.optional<QString>("blockCalendarChoice"_L1)));
    // A broken Fireflies reference must not cost the user the task.
    auto fireflies = r.tolerant<FirefliesRef>("fireflies"_L1);
    auto work = r.optional<QString>("work"_L1);

    // Designated initialisers must follow the declaration order of the members. A field left out
    // here would compile and silently keep its initial value, losing what was read.
    return TaskItem{
        .id = id,
        .title = std::move(title),
        .notes = std::move(notes),
        .createdAt = createdAt,
        .dueDate = std::move(dueDate),
        .scheduledStart = std::move(scheduledStart),
        .durationMinutes = durationMinutes,
        .isCompleted = isCompleted,
        .completedAt = std::move(completedAt),
        .isSomeday = isSomeday,
        .deletedAt = std::move(deletedAt),
        .source = std::move(source),
        .sortOrder = sortOrder,
        .updatedAt = std::move(updatedAt),
        .blockCalendarKey = std::move(blockCalendarKey),
        .blockEventId = std::move(blockEventId),
        .blockSignature = std::move(blockSignature),
        .blockOnCalendar = blockOnCalendar,
        .blockCalendarChoice = std::move(blockCalendarChoice),
        .fireflies = std::move(fireflies),
        .work = std::move(work),
    };
}

void TaskItem::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("title"_L1, title);
    w.put("notes"_L1, notes);
    w.put("createdAt"_L1, createdAt);
    w.put("dueDate"_L1, dueDate);
    w.put("scheduledStart"_L1, scheduledStart);
    w.put("durationMinutes"_L1, durationMinutes);
    w.put("isCompleted"_L1, isCompleted);
    w.put("completedAt"_L1, completedAt);
    w.put("isSomeday"_L1, isSomeday);
    w.put("deletedAt"_L1, deletedAt);
    w.put("source"_L1, source);
    w.put("sortOrder"_L1, sortOrder);
    w.put("updatedAt"_L1, updatedAt);
    // The shared fields are handed over as plain std::optional values; the sharing of blocks
    // exists in memory only, and decode() sets it up again for the two calendar fields.
    w.put("blockCalendarKey"_L1, blockCalendarKey.optional());
    w.put("blockEventId"_L1, blockEventId);
    w.put("blockSignature"_L1, blockSignature);
    w.put("blockOnCalendar"_L1, blockOnCalendar);
    w.put("blockCalendarChoice"_L1, blockCalendarChoice.optional());
    w.put("fireflies"_L1, fireflies.optional());
    w.put("work"_L1, work);
}

// The order of the fields affects the result, since each step mixes into the one before.
size_t qHash(const TaskItem& t, size_t seed) {
    return recordhash::combine(seed, t.id, t.title, t.notes, t.createdAt, t.dueDate, t.scheduledStart,
                               t.durationMinutes, t.isCompleted, t.completedAt, t.isSomeday, t.deletedAt, t.source,
                               t.sortOrder, t.updatedAt, t.blockCalendarKey, t.blockEventId, t.blockSignature,
                               t.blockOnCalendar, t.blockCalendarChoice, t.fireflies, t.work);
}

// One moment sets all three fields, so a new task starts with updatedAt equal to createdAt and a
// sort position that matches them.
TaskItem TaskItem::created(const QDateTime& at) {
    TaskItem task;
    task.createdAt = at;
    task.updatedAt = at;
    task.sortOrder = double(at.toMSecsSinceEpoch()) / 1000.0;
    return task;
}

// Tells only the kind of the source; a Fireflies reference on a local task still gives "local".
QString TaskItem::qmlSource() const {
    switch (source.kind()) {
    case TaskSource::Kind::local: return QStringLiteral("local");
    case TaskSource::Kind::linear: return QStringLiteral("linear");
    case TaskSource::Kind::slack: return QStringLiteral("slack");
    case TaskSource::Kind::github: return QStringLiteral("github");
    }
    return {};
}

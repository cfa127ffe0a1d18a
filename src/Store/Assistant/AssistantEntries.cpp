/*
 * Derives the waiting entries, the finished actions and the done count from the assistant part,
 * and hands the lists to two keyed models. The functions in `assistant` keep no state and get all
 * they need as arguments, the event lookup included. `AssistantEntries::update` calls them,
 * compares the results with what it holds, and refreshes a model and signals only on a difference.
 * The event lookup goes through an index that an event change marks stale and the next lookup
 * rebuilds.
 */
#include "Store/Assistant/AssistantEntries.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Assistant/AssistantStore.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

QString PlenwickNeedsEntry::id() const {
    if (const PlenwickTriageItem* i = item()) return u"t-"_s + i->id;
    return u"p-"_s + action()->id;
}

namespace assistant {

namespace {

using Status = PlenwickAction::Status;

// An invitation stays while its event is unknown here, or still waits for the
// user's answer; answered elsewhere or cancelled, it goes at once.
bool keepsItem(const PlenwickTriageItem& item, const EventByKey& event) {
    // Doubt keeps the item: another source, no ref, a ref without the prefix, no lookup function
    // or an unknown event each leave it in the list.
    if (item.source != PlenwickTriageSource::invite) return true;
    static const QString prefix = u"invite:"_s;
    if (!item.ref || !item.ref->startsWith(prefix)) return true;
    // A ref of `invite:abc` is looked up as `abc`.
    const std::optional<CalendarEvent> found = event ? event(item.ref->mid(prefix.size())) : std::nullopt;
    if (!found) return true;
    return found->needsMyReply() && found->status != "cancelled"_L1;
}

// A lingering id counts whatever its status is. A failed action that does not linger counts only
// if it is shared and its failure was noted on this machine.
bool isCandidate(const PlenwickAction& a, const QSet<QString>& lingering, const QSet<QString>& failedHere) {
    if (a.status == Status::proposed || lingering.contains(a.id)) return true;
    return a.status == Status::failed && a.scope == PlenwickAction::Scope::shared && failedHere.contains(a.id);
}

}  // namespace

QList<PlenwickNeedsEntry> needsYouEntries(const PlenwickTriage& triage, const QList<PlenwickAction>& actions,
                                          const QSet<QString>& lingering, const QSet<QString>& failedHere,
                                          const EventByKey& event) {
    QList<PlenwickTriageItem> kept;
    QSet<QString> linked;
    for (const PlenwickTriageItem& item : triage.needsYou) {
        // A dropped item links none of its actions, so a proposal it offered as a choice comes
        // back as an entry of its own instead of vanishing with the invitation.
        if (!keepsItem(item, event)) continue;
        kept.append(item);
        for (const PlenwickTriageItem::Choice& c : item.choices)
            if (c.actionId) linked.insert(*c.actionId);
    }

    QList<PlenwickAction> candidates;
    for (const PlenwickAction& a : actions)
        if (isCandidate(a, lingering, failedHere)) candidates.append(a);
    sortOldestFirst(candidates);

    // With proposals p1 and p2 and a kept item that offers p2 as a choice, the result is p1 and
    // then the item.
    QList<PlenwickNeedsEntry> out;
    out.reserve(candidates.size() + kept.size());
    for (const PlenwickAction& a : std::as_const(candidates))
        if (!linked.contains(a.id)) out.append(PlenwickNeedsEntry::proposal(a));
    for (const PlenwickTriageItem& item : std::as_const(kept)) out.append(PlenwickNeedsEntry::triage(item));
    return out;
}

QList<PlenwickAction> doneActions(const QList<PlenwickAction>& actions, const QSet<QString>& clearedDone) {
    QList<PlenwickAction> out;
    for (const PlenwickAction& a : actions) {
        // A failure can stand here and in the needs-you list at the same time, since neither list
        // looks at the other.
        const bool outcome = a.status == Status::applied || a.status == Status::accepted ||
                             a.status == Status::undone || a.status == Status::failed;
        if (outcome && !clearedDone.contains(a.id)) out.append(a);
    }
    return out;
}

int doneCount(const QList<PlenwickAction>& done, const QList<PlenwickTriageItem>& handled, qint64 handledCount) {
    qint64 count = 0;
    for (const PlenwickAction& a : done)
        if (a.isLive()) ++count;
    // A loaded list wins over the server's number: 2 live actions, 3 loaded items and a server
    // count of 9 give 5, and with no items loaded they give 11. A negative count adds nothing.
    count += handled.isEmpty() ? std::max<qint64>(handledCount, 0) : handled.size();
    // Summed in 64 bits and capped before narrowing, so 3000000000 becomes 2147483647 rather than
    // a negative number.
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

}  // namespace assistant

// ---- models ----------------------------------------------------------------------------------------

void PlenwickNeedsModel::setEntries(const QList<PlenwickNeedsEntry>& entries) {
    QList<Row> rows;
    rows.reserve(entries.size());
    for (const PlenwickNeedsEntry& e : entries) {
        QVariantMap item;
        if (const PlenwickTriageItem* i = e.item()) {
            item = {{u"kind"_s, u"triage"_s},
                    {u"id"_s, i->id},
                    {u"title"_s, i->title},
                    {u"source"_s, rawValue(i->source)}};
        } else {
            // An entry holds one of two types, so without an item the action is there and the
            // pointer can be followed.
            const PlenwickAction& a = *e.action();
            item = {{u"kind"_s, u"proposal"_s},
                    {u"id"_s, a.id},
                    {u"title"_s, a.summary},
                    {u"status"_s, PlenwickAction::wireText(a.status)}};
        }
        // The row key carries the prefix (`t-7` or `p-7`), while the map's `id` stays the bare
        // server id.
        rows.append({e.id(), item});
    }
    setRows(std::move(rows));
}

// A missing detail becomes an empty string, so a delegate reads a string in either case.
void PlenwickDoneModel::setActions(const QList<PlenwickAction>& actions) {
    QList<Row> rows;
    rows.reserve(actions.size());
    for (const PlenwickAction& a : actions)
        rows.append({a.id, QVariantMap{{u"id"_s, a.id},
                                       {u"kind"_s, PlenwickAction::wireText(a.kind)},
                                       {u"status"_s, PlenwickAction::wireText(a.status)},
                                       {u"summary"_s, a.summary},
                                       {u"detail"_s, a.detail.value_or(QString())}}});
    setRows(std::move(rows));
}

// ---- the part's entries ------------------------------------------------------------------------------

AssistantEntries::AssistantEntries(AssistantStore& part, AppStore& store)
    : QObject(&part),
      m_part(part),
      m_store(store),
      m_needsYouModel(new PlenwickNeedsModel(this)),
      m_doneModel(new PlenwickDoneModel(this)) {
    for (auto signal :
         {&AssistantStore::triageChanged, &AssistantStore::actionsChanged, &AssistantStore::failedHereChanged,
          &AssistantStore::lingeringChanged, &AssistantStore::handledChanged})
        connect(&part, signal, this, &AssistantEntries::update);
    connect(&store, &AppStore::eventsChanged, this, [this] {
        // Marked before `update`, whose lookups would otherwise use positions from the former
        // event list.
        m_eventIndexStale = true;
        update();
    });
    // Reads the part at once, so the part's fields have to be constructed before this object.
    update();
}

std::optional<CalendarEvent> AssistantEntries::eventByKey(const QString& key) {
    const QList<CalendarEvent>& events = m_store.events();
    if (m_eventIndexStale) {
        // Filled from the last event to the first, each insert overwriting the one before: ids x,
        // y, x leave x at position 0.
        m_eventIndex.clear();
        m_eventIndex.reserve(events.size());
        // The first event of a key wins, as a scan would find it.
        for (qsizetype i = events.size() - 1; i >= 0; --i) m_eventIndex.insert(events[i].id, i);
        m_eventIndexStale = false;
    }
    const auto it = m_eventIndex.constFind(key);
    // A lookup may come after the list shrank but before its change signal. A position past the
    // end then counts as not found.
    if (it == m_eventIndex.cend() || *it >= events.size()) return std::nullopt;
    return events[*it];
}

void AssistantEntries::update() {
    QList<PlenwickNeedsEntry> needs =
        assistant::needsYouEntries(m_part.triage(), m_part.actions(), m_part.lingering(), m_part.failedHere(),
                                   [this](const QString& key) { return eventByKey(key); });
    QList<PlenwickAction> done = assistant::doneActions(m_part.actions(), m_part.clearedDone());
    // Has to come before `done` is moved into its member below, which leaves the local list
    // without its contents.
    const int count = assistant::doneCount(done, m_part.handled(), m_part.triage().handledCount);

    // Member and model are both renewed before the signal. The done side follows later, so a
    // listener that reads `doneCount` on `needsYouChanged` still gets the former number.
    if (needs != m_needsYou) {
        m_needsYou = std::move(needs);
        m_needsYouModel->setEntries(m_needsYou);
        emit needsYouChanged();
    }
    // The count can change while the actions stay the same, when the handled items or the server's
    // number move.
    if (done != m_done || count != m_doneCount) {
        m_done = std::move(done);
        m_doneCount = count;
        m_doneModel->setActions(m_done);
        emit doneChanged();
    }
}

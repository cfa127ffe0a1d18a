/*
 * Carries out task operations on the list held by the app store and offers them to QML. Changes
 * copy the list, edit the copy, stamp the time and hand it back through setTasks; the app store's
 * tasksVersionChanged is then passed on to this class's listeners. The QML overloads turn loose
 * values into typed ones and call the C++ versions, dropping what they cannot resolve. Two
 * short-lived markers name the task just created or just placed.
 */
#include "Store/Tasks/TaskStore.h"

#include "Store/AppStore.h"
#include "Store/Providers/LinearClient.h"
#include "Support/Calendar.h"
#include "Support/NotifyingField.h"

#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

TaskStore::TaskStore(AppStore& store) : QObject(&store), m_store(store) {
    connect(&store, &AppStore::tasksVersionChanged, this, [this] {
        emit tasksVersionChanged();
        emit dueTodayChanged();
    });
    // What is due today also depends on the date and on the lingering completed tasks, so both
    // announce it again even when no task was edited.
    connect(&store, &AppStore::todayChanged, this, &TaskStore::dueTodayChanged);
    connect(this, &TaskStore::lingeringCompletedChanged, this, &TaskStore::dueTodayChanged);
}

qint64 TaskStore::tasksVersion() const { return m_store.tasksVersion(); }

// ---- finding tasks ------------------------------------------------------------------------------

qsizetype TaskStore::indexOf(const QUuid& id) const {
    const QList<TaskItem>& tasks = m_store.tasks();
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (tasks.at(i).id == id) return i;
    return -1;
}

std::optional<TaskItem> TaskStore::task(const QUuid& id) const {
    const qsizetype i = indexOf(id);
    // Hands out a copy; editing it changes nothing until it is passed to update().
    return i < 0 ? std::nullopt : std::optional(m_store.tasks().at(i));
}

std::optional<TaskItem> TaskStore::taskForWork(const QString& kind, const QString& id, const QStringList& also) const {
    QSet<QString> ids{id};
    for (const QString& other : also) ids.insert(other);
    // Work keys have the form kind:id, so kind "linear" with ids "a" and "b" gives "linear:a" and
    // "linear:b".
    QSet<QString> workKeys;
    for (const QString& each : std::as_const(ids)) workKeys.insert(kind + u':' + each);

    const auto mirrors = [&](const TaskItem& t) {
        // Deleted and completed tasks never match, so finished work can be given a new task.
        if (t.deletedAt || t.isCompleted) return false;
        // A stored work key settles the match whatever the task's source is; the source's own
        // reference is tried only after it.
        if (t.work && workKeys.contains(*t.work)) return true;
        // Fireflies is a separate field and not a source kind, so it is answered here, before the
        // switch.
        if (kind == u"fireflies"_s) return t.fireflies && ids.contains(t.fireflies->itemId);
        switch (t.source.kind()) {
        case TaskSource::Kind::linear: return kind == u"linear"_s && ids.contains(t.source.linearRef()->issueId);
        case TaskSource::Kind::github: return kind == u"github"_s && ids.contains(t.source.githubRef()->itemId);
        case TaskSource::Kind::slack: {
            if (kind != u"slack"_s) return false;
            const SlackRef& ref = *t.source.slackRef();
            // "<connection>:<channel>:<timestamp>": the last two parts name the message.
            return std::any_of(ids.cbegin(), ids.cend(), [&](const QString& each) {
                // For example, "c1:C42:17.5" splits into three parts and matches channel C42 with
                // timestamp 17.5, whichever connection it names. An id with fewer than three parts
                // matches no message.
                const QStringList parts = each.split(u':', Qt::SkipEmptyParts);
                return parts.size() >= 3 && parts.at(parts.size() - 2) == ref.channelId &&
                       parts.last() == ref.messageTs;
            });
        }
        case TaskSource::Kind::local: return false;
        }
        return false;
    };
    // The first match in stored order is returned when several tasks mirror the same work.
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (mirrors(t)) return t;
    return std::nullopt;
}

std::optional<LinearConnection> TaskStore::linearConnection(const QString& id) const {
    for (const LinearConnection& connection : m_store.linearConnections())
        if (connection.id == id) return connection;
    return std::nullopt;
}

std::optional<LinearConnection> TaskStore::linearConnection(const LinearRef& ref) const {
    // The leading :: selects the free function; without it the name would resolve to this class's
    // own overloads.
    return ::linearConnection(m_store.linearConnections(), ref);
}

// ---- creating and changing tasks ------------------------------------------------------------------

void TaskStore::change(const QUuid& id, const std::function<void(TaskItem&)>& change) {
    const qsizetype i = indexOf(id);
    // An unknown id, such as that of a task removed in the meantime, is ignored without a signal.
    if (i < 0) return;
    QList<TaskItem> tasks = m_store.tasks();
    TaskItem& task = tasks[i];
    change(task);
    // Stamped after the callback, so a time the callback might set does not survive.
    task.updatedAt = m_store.clock().now();
    m_store.setTasks(tasks);
}

std::optional<TaskItem> TaskStore::addTask(const QString& title, std::optional<SidebarItem> list,
                                           std::optional<QUuid> id) {
    const QString trimmed = title.trimmed();
    // A title of nothing but spaces creates no task.
    if (trimmed.isEmpty()) return std::nullopt;
    // Repeating a create with the same id gives the first task back.
    if (id)
        if (std::optional<TaskItem> existing = task(*id)) return existing;

    TaskItem task = TaskItem::created(m_store.clock().now());
    if (id) task.id = *id;
    task.title = trimmed;
    task.durationMinutes = m_store.settings().defaultTaskDuration;
    // With no list given the comparison is false, so the task is not a someday task.
    task.isSomeday = list == SidebarItem::someday;
    task.source = TaskSource::local();
    QList<TaskItem> tasks = m_store.tasks();
    tasks.append(task);
    m_store.setTasks(tasks);
    // Set after the list is stored, so whoever hears the signal can already find the task by this
    // id.
    flag(&TaskStore::m_createdTaskID, &TaskStore::createdTaskIDChanged, task.id);
    return task;
}

void TaskStore::update(const TaskItem& task) {
    const qsizetype i = indexOf(task.id);
    // Storing an identical task would only move its updatedAt and wake every listener.
    if (i < 0 || m_store.tasks().at(i) == task) return;
    QList<TaskItem> tasks = m_store.tasks();
    tasks[i] = task;
    tasks[i].updatedAt = m_store.clock().now();
    m_store.setTasks(tasks);
}

void TaskStore::schedule(const TaskItem& task, const QDateTime& at, std::optional<qint64> duration, bool quiet) {
    // Looked up here as well as in change(), because the stored start is needed before it is
    // overwritten.
    const qsizetype i = indexOf(task.id);
    if (i < 0) return;
    // Placed again where it already is: no landing to show.
    if (!quiet && m_store.tasks().at(i).scheduledStart != at)
        flag(&TaskStore::m_landedTaskID, &TaskStore::landedTaskIDChanged, task.id);
    // Tasks of one day sort by their time of day, counted in real minutes from
    // its start: the night the clocks go back, the second 1:30 comes after the
    // first (and after 1:45 of the first pass) rather than tying with it.
    const double minuteOfDay = std::floor(CalendarDay(Calendar::current(), at).elapsedMinutes(at));
    // On an ordinary day 9:30:45 counts as 570. When clocks go back from 2:00 to 1:00, the first
    // 1:30 is 90, the first 1:45 is 105 and the second 1:30 is 150.
    change(task.id, [&](TaskItem& t) {
        t.scheduledStart = at;
        t.sortOrder = minuteOfDay;
        t.isSomeday = false;
        // Without a duration the task keeps the one it has.
        if (duration) t.durationMinutes = *duration;
    });
}

// Clears only the start; the someday flag and the due date stay as they are.
void TaskStore::unschedule(const TaskItem& task) {
    change(task.id, [](TaskItem& t) { t.scheduledStart.reset(); });
}

// Unlike unschedule(), this also takes the task out of someday. The due date stays.
void TaskStore::unplan(const TaskItem& task) {
    change(task.id, [](TaskItem& t) {
        t.scheduledStart.reset();
        t.isSomeday = false;
    });
}

// A someday task has neither a start nor a due date, so both are cleared together with setting the
// flag.
void TaskStore::setSomeday(const TaskItem& task) {
    change(task.id, [](TaskItem& t) {
        t.scheduledStart.reset();
        t.isSomeday = true;
        t.dueDate.reset();
    });
}

// ---- highlights ------------------------------------------------------------------------------------

void TaskStore::setMarker(Marker marker, void (TaskStore::*changed)(), std::optional<QUuid> id) {
    notifying::assign(*this, this->*marker, id, changed);
}

// Both markers share this code: the caller passes the member to set and the signal that belongs to
// it.
void TaskStore::flag(Marker marker, void (TaskStore::*changed)(), const QUuid& id) {
    setMarker(marker, changed, id);
    // Nothing cancels it: a later marking replaces the id, and this timer then leaves it.
    m_store.clock().startPreciseTimer(kHighlight, [self = QPointer<TaskStore>(this), marker, changed, id] {
        // If task A is marked and then task B, A's timer finds B's id and leaves it alone. The
        // QPointer covers a timer that fires after this object is gone.
        if (self && self->*marker == id) self->setMarker(marker, changed, std::nullopt);
    });
}

// Goes through the setters so that bound views are told of the reset; the cached lists are dropped
// as well, so none of the previous user's tasks are served from them.
void TaskStore::forgetUser() {
    setSearchQuery(QString());
    setSourceFilter(TaskSourceFilter::all);
    setLingeringCompleted({});
    setMarker(&TaskStore::m_createdTaskID, &TaskStore::createdTaskIDChanged, std::nullopt);
    setMarker(&TaskStore::m_landedTaskID, &TaskStore::landedTaskIDChanged, std::nullopt);
    m_taskListCache.clear();
}

void TaskStore::setLingeringCompleted(const QSet<QUuid>& ids) {
    notifying::assign(*this, m_lingeringCompleted, ids, &TaskStore::lingeringCompletedChanged);
}

// ---- for QML ------------------------------------------------------------------------------------------

std::optional<TaskItem> TaskStore::taskFrom(const QVariant& value) const {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // A whole task is returned as it was handed in, without checking that it is still stored; the
    // operations look it up again by id.
    if (value.metaType() == QMetaType::fromType<TaskItem>()) return value.value<TaskItem>();
    // Anything else is read as text, and text that is no UUID gives a null id and no task.
    const QUuid id(value.toString());
    return id.isNull() ? std::nullopt : task(id);
}

QVariantList TaskStore::tasksFor(const QString& list) {
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    return item ? qmlvalue::list(tasks(*item)) : QVariantList();
}

QVariant TaskStore::addTask(const QString& title, const QString& list) {
    // An unknown list name does not stop the creation; the task is simply not marked someday.
    return qmlvalue::optional(addTask(title, json::fromRawValue<SidebarItem>(list)));
}

void TaskStore::update(const QVariant& task) {
    // Only a whole task can replace the stored one.
    if (task.metaType() == QMetaType::fromType<TaskItem>()) update(task.value<TaskItem>());
}

void TaskStore::schedule(const QVariant& task, const QDateTime& at, const QVariant& duration, bool quiet) {
    const std::optional<TaskItem> found = taskFrom(task);
    if (!found || !at.isValid()) return;
    std::optional<qint64> minutes;
    // Undefined or null from QML means no duration was given, which leaves the task's own in
    // place.
    if (duration.isValid() && !duration.isNull()) minutes = duration.toLongLong();
    schedule(*found, at, minutes, quiet);
}

void TaskStore::unschedule(const QVariant& task) {
    if (const std::optional<TaskItem> found = taskFrom(task)) unschedule(*found);
}

void TaskStore::unplan(const QVariant& task) {
    if (const std::optional<TaskItem> found = taskFrom(task)) unplan(*found);
}

void TaskStore::setSomeday(const QVariant& task) {
    if (const std::optional<TaskItem> found = taskFrom(task)) setSomeday(*found);
}

void TaskStore::move(const QVariant& task, const QVariant& target, const QString& list, bool changeDay) {
    const std::optional<TaskItem> dragged = taskFrom(task);
    const std::optional<TaskItem> onto = taskFrom(target);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    // Nothing moves unless both tasks and the list name resolve.
    if (dragged && onto && item) move(*dragged, *onto, *item, changeDay);
}

QString TaskStore::qmlSourceFilter() const { return json::rawValue(m_sourceFilter); }

void TaskStore::setQmlSourceFilter(const QString& filter) {
    // An unknown filter name leaves the current filter in place.
    if (const std::optional<TaskSourceFilter> f = json::fromRawValue<TaskSourceFilter>(filter)) setSourceFilter(*f);
}

QStringList TaskStore::qmlLingeringCompleted() const {
    QStringList ids;
    for (const QUuid& id : m_lingeringCompleted) ids.append(qmlvalue::id(id));
    // A QSet has no stable order, so sorting makes equal sets give equal lists.
    ids.sort();
    return ids;
}

QVariant TaskStore::qmlCreatedTaskID() const { return qmlvalue::optional(m_createdTaskID); }
QVariant TaskStore::qmlLandedTaskID() const { return qmlvalue::optional(m_landedTaskID); }
QVariantList TaskStore::qmlDueToday() { return qmlvalue::list(dueToday()); }

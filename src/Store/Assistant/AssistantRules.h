#pragma once

// The assistant store's rules that need no store: the merge of the server's
// actions into the local list, the keys and ids the live actions hold, the
// proposals in their order, which actions may run without the user's OK, and
// the capped id lists kept on disk.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickInverse.h"
#include "Models/PlenwickMessage.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace assistant {

// The server's actions laid over the local ones: an action being performed
// here keeps its local copy; a local proposal the server no longer lists goes
// only when created before `startOfToday`; everything else the server does
// not list stays. Newest first, undated last.
QList<PlenwickAction> mergeActions(const QList<PlenwickAction>& current, const QList<PlenwickAction>& incoming,
                                   const QSet<QString>& performing, const QDateTime& now,
                                   const QDateTime& startOfToday);

// The server's thread with the failed and stopped turns only this machine knows
// of: each such reply stays after the server's copy of the message that asked it
// (the last one with the same text), or with its own message at the end when the
// server has none. A failed one's Retry keeps working on a later read of the day.
QList<PlenwickMessage> keepFailedTurns(const QList<PlenwickMessage>& local, QList<PlenwickMessage> server);

// Keys of the events that applied or accepted holds and new events made. A new
// event that invites people is a meeting, not time held for the user.
QSet<QString> heldEventKeys(const QList<PlenwickAction>& actions, const QHash<QString, QString>& eventKeys);

// The proposed actions, oldest first, undated first; ties keep list order.
QList<PlenwickAction> proposals(const QList<PlenwickAction>& actions);

// Sorts by creation time, oldest first, undated first; ties keep their order.
void sortOldestFirst(QList<PlenwickAction>& actions);

// Tasks held by applied or accepted holds and scheduled tasks.
QSet<QUuid> heldTaskIDs(const QList<PlenwickAction>& actions);

// The event an action names by its payload's "eventKey": the event it changes
// or answers, or the one a hold or a new event is on the calendar.
std::optional<QString> payloadEventKey(const PlenwickAction& action);
// The user's task a hold or a task change names by its payload's "taskId".
std::optional<QUuid> payloadTask(const PlenwickAction& action);
// Where a hold or a new event asks to go; none for other kinds.
struct PayloadCalendar {
    std::optional<QString> accountEmail;
    std::optional<QString> calendarId;
};
PayloadCalendar payloadCalendar(const PlenwickAction& action);

// What the gate looks up to judge where an action's effect lands.
using EventLookup = std::function<std::optional<CalendarEvent>(const QString& key)>;
struct OwnData {
    EventLookup findEvent;
    std::function<std::optional<TaskItem>(const QUuid& id)> findTask;
    // The Linear reference of the task that holds this issue.
    std::function<std::optional<LinearRef>(const QString& issueId)> linearIssue;
    // Whether completing or reopening the task moves its issue in a work tool.
    std::function<bool(const TaskItem& task)> completionReachesTool;
    // The calendar with this key ("account|id"), none when it is not shown.
    std::function<std::optional<GCalendar>(const QString& key)> calendar;
    // The calendar a new event with these names lands on.
    std::function<std::optional<GCalendar>(const std::optional<QString>& accountEmail,
                                           const std::optional<QString>& calendarId)>
        createsOn;
    // Where a work item's block goes when the action names no calendar.
    std::optional<GCalendar> blockCalendar;
    // The calendar a task's block is written to while the task has a time; none without a block.
    std::function<std::optional<GCalendar>(const TaskItem& task)> taskBlockTarget;
};

// Only the account's own calendars count as the user's own: one the user may
// only write to (a team's, someone else's) is seen by other people.
bool isOwnCalendar(const GCalendar& calendar);

// Whether this machine may carry the action out without asking: only when all
// its effect, as the executor will carry it out, stays within the user's own
// calendars and tasks. Judged by the effect, not the kind: completing a task
// whose issue moves in Linear reaches people, and so does a hold on a team
// calendar; an event change only when the user organises it alone on an own
// calendar and adds nobody. The server's scope is not trusted for this.
bool reachesOnlyOwnData(const PlenwickAction& action, const OwnData& own);
// The same for putting an action back: task recipes (unless reopening moves an
// issue), re-creating an event without guests on an own calendar; removing,
// moving or restoring an event only when the user organises it alone there.
// Answers, Slack messages and Linear issues reach people.
bool undoReachesOnlyOwnData(const PlenwickInverse& inverse, const OwnData& own);

// Ids in the order they were added, each once, newest last. Kept on disk as
// the newest `cap`.
class RecentIds {
public:
    RecentIds() = default;
    explicit RecentIds(const QStringList& ids);

    bool contains(const QString& id) const { return m_set.contains(id); }
    // Adding an id already present makes it the newest.
    void insert(const QString& id);
    void remove(const QString& id);
    void clear();
    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    const QStringList& ordered() const { return m_order; }
    QStringList newest(qsizetype cap) const;
    bool operator==(const RecentIds& other) const { return m_order == other.m_order; }

private:
    QStringList m_order;
    QSet<QString> m_set;
};

}  // namespace assistant

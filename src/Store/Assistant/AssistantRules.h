#pragma once

// The assistant store's rules that need no store: the merge of the server's
// actions into the local list, the keys and ids the live actions hold, the
// proposals in their order, which actions may run without the user's OK, and
// the capped id lists kept on disk.

#include "Models/CalendarEvent.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickInverse.h"
#include "Models/PlenwickMessage.h"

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

// Keys of the events that applied or accepted holds and new events made.
QSet<QString> heldEventKeys(const QList<PlenwickAction>& actions, const QHash<QString, QString>& eventKeys);

// The proposed actions, oldest first, undated first; ties keep list order.
QList<PlenwickAction> proposals(const QList<PlenwickAction>& actions);

// Sorts by creation time, oldest first, undated first; ties keep their order.
void sortOldestFirst(QList<PlenwickAction>& actions);

// Tasks held by applied or accepted holds and scheduled tasks.
QSet<QUuid> heldTaskIDs(const QList<PlenwickAction>& actions);

// The event an action names by its payload's "eventKey".
std::optional<QString> payloadEventKey(const PlenwickAction& action);

// Whether this machine may carry the action out without asking: only when all
// it can reach is the user's own calendar and tasks. Task actions; holds and
// new events without guests; changes to an event the user organises that has
// no other guests (looked up by `findEvent`) and that add none. The server's
// scope is not trusted for this.
using EventLookup = std::function<std::optional<CalendarEvent>(const QString& key)>;
bool reachesOnlyOwnData(const PlenwickAction& action, const EventLookup& findEvent);
// The same for putting an action back: task recipes and re-creating an event
// without guests; removing, moving or restoring an event only when the user
// organises it alone. Answers, Slack messages and Linear issues reach people.
bool undoReachesOnlyOwnData(const PlenwickInverse& inverse, const EventLookup& findEvent);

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

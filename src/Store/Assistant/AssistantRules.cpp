/*
 * Decides what the assistant's lists hold and whether an action or its undo may run without
 * asking, working from arguments and passed-in lookups. The payload readers turn an action's JSON
 * into optional ids and calendar names, which the held-key collectors and the gate build on. The
 * gate starts in reachesOnlyOwnData and goes through the guest, hold and block checks down to
 * isOwnCalendar, while OwnData answers for the current tasks, events and calendars.
 * undoReachesOnlyOwnData enters the same helpers from an inverse. Apart from RecentIds, nothing
 * here keeps state between calls.
 */
#include "Store/Assistant/AssistantRules.h"

#include "Models/PlenwickPayload.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace assistant {

namespace {

using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;

// Undated actions sort as the distant past.
qint64 createdKey(const PlenwickAction& a) {
    return a.createdAt ? a.createdAt->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

bool listsGuests(const PlenwickAction& action) { return payload::guests(action.payload).anyone; }

// The user's own event with nobody else on it, on a calendar of the user's own.
bool aloneOnEvent(const CalendarEvent& event, const OwnData& own) {
    // A count of guests without their list (a summary record) still means people.
    if (!event.isOrganizedByMe() || !event.otherGuests().isEmpty() || event.attendeeCount > 1) return false;
    // The owner's calendar must be found as well: with no lookup set, or a key it does not know,
    // the event does not count as the user's own and the action has to ask.
    const std::optional<GCalendar> calendar = own.calendar ? own.calendar(event.calendarKey()) : std::nullopt;
    return calendar && isOwnCalendar(*calendar);
}

std::optional<TaskItem> taskOf(const PlenwickAction& action, const OwnData& own) {
    const std::optional<QUuid> id = payloadTask(action);
    if (!id || !own.findTask) return std::nullopt;
    return own.findTask(*id);
}

bool createsOnOwnCalendar(const PlenwickAction& action, const OwnData& own) {
    if (!own.createsOn) return false;
    const PayloadCalendar asked = payloadCalendar(action);
    const std::optional<GCalendar> calendar = own.createsOn(asked.accountEmail, asked.calendarId);
    // No calendar at all: the executor refuses before changing anything.
    return !calendar || isOwnCalendar(*calendar);
}

// Whether changing the task keeps its time block off calendars other people see:
// the block it has now and, when the change writes one (`writes`), where that goes.
bool blockStaysOwn(const TaskItem& task, const OwnData& own, bool writes) {
    // Only a calendar that was found and is not owned counts as seen by others. One the lookup
    // does not return is no objection by itself.
    const auto seenByOthers = [](const std::optional<GCalendar>& c) { return c && !isOwnCalendar(*c); };
    if (task.blockEventId && task.blockCalendarKey && own.calendar &&
        seenByOthers(own.calendar(*task.blockCalendarKey)))
        return false;
    // Where the block sits now was settled above, so this asks only about the place it is going
    // to. A block on an owned calendar whose target is a shared one passes with writes false and
    // fails with writes true.
    return !writes || !own.taskBlockTarget || !seenByOthers(own.taskBlockTarget(task));
}

std::optional<TaskItem> taskWithID(const QUuid& id, const OwnData& own) {
    return own.findTask ? own.findTask(id) : std::nullopt;
}

// A hold as the executor carries it out: a work item's block, a task's time, or a calendar event.
bool holdStaysOwn(const PlenwickAction& action, const OwnData& own) {
    // An unreadable payload leaves fields null. payloadTask reads the same payload and finds no
    // task either, so such a hold is judged by the last line, as a new event that names no
    // calendar.
    const auto read = payload::holdTime(action.payload);
    const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
    if (fields && fields->work) {
        if (fields->block != true) return true;
        const std::optional<QString>& account = fields->accountEmail;
        const std::optional<QString>& id = fields->calendarId;
        std::optional<GCalendar> calendar = own.blockCalendar;
        // The payload overrides the default block calendar only when it names both parts, since
        // the lookup key joins them: account "a" and id "b" ask for "a|b". With one part missing,
        // own.blockCalendar is judged instead.
        if (account && id) calendar = own.calendar ? own.calendar(*account + u'|' + *id) : std::nullopt;
        return !calendar || isOwnCalendar(*calendar);
    }
    // A hold that names a known task is judged as a write of that task's block, so both the
    // block's present calendar and its target must pass.
    if (const std::optional<TaskItem> task = taskOf(action, own)) return blockStaysOwn(*task, own, true);
    return createsOnOwnCalendar(action, own);
}

}  // namespace

bool isOwnCalendar(const GCalendar& calendar) { return calendar.accessRole == u"owner"_s; }

namespace {}  // namespace

// Works in three passes: lay incoming over current, drop old proposals, sort. With current A, B
// and incoming B', C the first pass gives A, B', C, and A then stays unless it is a proposal from
// before today that is not being performed.
QList<PlenwickAction> mergeActions(const QList<PlenwickAction>& current, const QList<PlenwickAction>& incoming,
                                   const QSet<QString>& performing, const QDateTime& now,
                                   const QDateTime& startOfToday) {
    // Keyed by id, first copy wins, in first-seen order so the result does not
    // depend on hashing.
    QHash<QString, qsizetype> index;
    QList<PlenwickAction> merged;
    merged.reserve(current.size() + incoming.size());
    for (const PlenwickAction& a : current) {
        if (index.contains(a.id)) continue;
        index.insert(a.id, merged.size());
        merged.append(a);
    }
    QSet<QString> incomingIds;
    incomingIds.reserve(incoming.size());
    for (const PlenwickAction& a : incoming) {
        incomingIds.insert(a.id);
        // The id is already noted as listed by the server, but the local copy stays untouched
        // while the action runs, so a server state read earlier cannot overwrite it.
        if (performing.contains(a.id)) continue;
        if (const auto it = index.constFind(a.id); it != index.cend()) {
            // Replaces in place, so the entry keeps its position for ties in the later sort. If
            // incoming repeats an id, the last copy wins here, unlike in current, where the first
            // does.
            merged[*it] = a;
        } else {
            index.insert(a.id, merged.size());
            merged.append(a);
        }
    }
    QList<PlenwickAction> kept;
    kept.reserve(merged.size());
    for (PlenwickAction& a : merged) {
        // Any one of the four conditions keeps an action. An undated proposal is taken as created
        // at `now`, so it is not dropped as old even though the sort below puts it last.
        const bool keep = incomingIds.contains(a.id) || performing.contains(a.id) || a.status != Status::proposed ||
                          a.createdAt.value_or(now) >= startOfToday;
        if (keep) kept.append(std::move(a));
    }
    // Stability matters for equal or missing dates: those actions keep their merged order, local
    // ones before newly arrived ones, so repeated merges do not shuffle them.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const PlenwickAction& l, const PlenwickAction& r) { return createdKey(l) > createdKey(r); });
    return kept;
}

PayloadCalendar payloadCalendar(const PlenwickAction& action) {
    if (action.kind == Kind::holdTime) {
        const auto read = payload::holdTime(action.payload);
        if (const auto* fields = std::get_if<payload::HoldTime>(&read))
            return {fields->accountEmail, fields->calendarId};
    } else if (action.kind == Kind::createEvent) {
        const auto read = payload::createEvent(action.payload);
        if (const auto* fields = std::get_if<payload::CreateEvent>(&read))
            return {fields->accountEmail, fields->calendarId};
    }
    return {};
}

std::optional<QUuid> payloadTask(const PlenwickAction& action) {
    // Generic because each reader returns a variant of its own type, with the parsed fields as the
    // first alternative. Any other alternative means the payload could not be read, and gives none
    // just as an absent taskId does.
    const auto id = [](const auto& read) -> std::optional<QUuid> {
        if (const auto* fields = std::get_if<0>(&read)) return fields->taskId;
        return std::nullopt;
    };
    // The kinds are listed without a default, so a compiler that checks enum switches can point
    // here when a kind is added.
    switch (action.kind) {
    case Kind::scheduleTask: return id(payload::scheduleTask(action.payload));
    case Kind::completeTask:
    case Kind::deleteTask: return id(payload::taskRef(action.payload, PlenwickAction::wireText(action.kind)));
    case Kind::updateTask: return id(payload::updateTask(action.payload));
    case Kind::holdTime: return id(payload::holdTime(action.payload));
    case Kind::createTask:
    case Kind::moveEvent:
    case Kind::createEvent:
    case Kind::rsvp:
    case Kind::replySlack:
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue:
    case Kind::reviewGitHubPR:
    case Kind::updateEvent:
    case Kind::deleteEvent:
    case Kind::unknown: break;
    }
    return std::nullopt;
}

std::optional<QString> payloadEventKey(const PlenwickAction& action) {
    const auto key = [](const auto& read) -> std::optional<QString> {
        if (const auto* fields = std::get_if<0>(&read)) return fields->eventKey;
        return std::nullopt;
    };
    switch (action.kind) {
    case Kind::moveEvent: return key(payload::moveEvent(action.payload));
    case Kind::updateEvent: return key(payload::updateEvent(action.payload));
    case Kind::deleteEvent: return key(payload::deleteEvent(action.payload));
    case Kind::rsvp: return key(payload::rsvp(action.payload));
    case Kind::holdTime: return key(payload::holdTime(action.payload));
    case Kind::createEvent: return key(payload::createEvent(action.payload));
    case Kind::createTask:
    case Kind::scheduleTask:
    case Kind::replySlack:
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue:
    case Kind::reviewGitHubPR:
    case Kind::completeTask:
    case Kind::deleteTask:
    case Kind::updateTask:
    case Kind::unknown: break;
    }
    return std::nullopt;
}

QSet<QString> heldEventKeys(const QList<PlenwickAction>& actions, const QHash<QString, QString>& eventKeys) {
    QSet<QString> out;
    for (const PlenwickAction& a : actions) {
        if (!a.isLive() || (a.kind != Kind::holdTime && a.kind != Kind::createEvent)) continue;
        // The executor invites exactly these addresses.
        if (a.kind == Kind::createEvent) {
            // If the payload cannot be read, no attendees are known and the event still goes on to
            // the key search below.
            const auto read = payload::createEvent(a.payload);
            const auto* fields = std::get_if<payload::CreateEvent>(&read);
            if (fields && !fields->attendees.isEmpty()) continue;
        }
        // The sources are tried in order and the first hit ends the search: the local key map,
        // then the stored result, then the payload. An action adds at most one key, and none when
        // all three are silent.
        if (const auto it = eventKeys.constFind(a.id); it != eventKeys.cend()) {
            out.insert(*it);
        } else if (const std::optional<QString> made =
                       a.result ? pjson::string(pjson::member(*a.result, u"eventKey")) : std::nullopt) {
            // What this machine reported making, also after the local keys went with a sign-out.
            out.insert(*made);
        } else if (const std::optional<QString> key = payloadEventKey(a)) {
            out.insert(*key);
        }
    }
    return out;
}

void sortOldestFirst(QList<PlenwickAction>& actions) {
    std::stable_sort(actions.begin(), actions.end(),
                     [](const PlenwickAction& l, const PlenwickAction& r) { return createdKey(l) < createdKey(r); });
}

QList<PlenwickAction> proposals(const QList<PlenwickAction>& actions) {
    QList<PlenwickAction> out;
    for (const PlenwickAction& a : actions)
        if (a.status == Status::proposed) out.append(a);
    sortOldestFirst(out);
    return out;
}

QSet<QUuid> heldTaskIDs(const QList<PlenwickAction>& actions) {
    QSet<QUuid> out;
    for (const PlenwickAction& a : actions) {
        if (!a.isLive() || (a.kind != Kind::holdTime && a.kind != Kind::scheduleTask)) continue;
        if (const std::optional<QUuid> id = payloadTask(a)) out.insert(*id);
    }
    return out;
}

bool reachesOnlyOwnData(const PlenwickAction& action, const OwnData& own) {
    // Checked before the kind, so a payload that is not a JSON object always has to ask, even for
    // a kind such as createTask that otherwise passes outright.
    if (!action.payload.getIf<PlenwickJSON::Object>()) return false;
    switch (action.kind) {
    case Kind::createTask: return true;
    case Kind::scheduleTask:
    case Kind::deleteTask:
    case Kind::updateTask: {
        // A task's block on a calendar others see moves, changes or goes with it.
        const std::optional<TaskItem> task = taskOf(action, own);
        // Scheduling always writes a block time. An update counts as writing only when the task
        // already has a start, and a delete never does, so for a delete only the calendar of the
        // existing block is judged.
        const bool writes =
            action.kind == Kind::scheduleTask || (action.kind == Kind::updateTask && task && task->scheduledStart);
        return !task || blockStaysOwn(*task, own, writes);
    }
    case Kind::completeTask: {
        // A task that is already completed passes without asking the work tool lookup, because
        // there is no completion left to carry over.
        const std::optional<TaskItem> task = taskOf(action, own);
        // Completing moves the issue in Linear when the workspace is set to.
        return !task || task->isCompleted || !own.completionReachesTool || !own.completionReachesTool(*task);
    }
    case Kind::holdTime: return !listsGuests(action) && holdStaysOwn(action, own);
    case Kind::createEvent: return !listsGuests(action) && createsOnOwnCalendar(action, own);
    case Kind::moveEvent:
    case Kind::updateEvent:
    case Kind::deleteEvent: {
        // Guests named in the payload refuse at once, whoever is on the event now. Otherwise a
        // change could add people to an event that the check below finds the user alone on.
        if (listsGuests(action)) return false;
        const std::optional<QString> key = payloadEventKey(action);
        if (!key || !own.findEvent) return false;
        const std::optional<CalendarEvent> event = own.findEvent(*key);
        // The event must be found here, since one that cannot be looked up cannot be shown to be
        // the user's alone. The undo check below answers the opposite way for a missing event.
        return event && aloneOnEvent(*event, own);
    }
    case Kind::rsvp:
    case Kind::replySlack:
    case Kind::updateLinearIssue:
    case Kind::createLinearIssue:
    case Kind::reviewGitHubPR:
    case Kind::unknown: return false;
    }
    return false;
}

bool undoReachesOnlyOwnData(const PlenwickInverse& inverse, const OwnData& own) {
    using K = PlenwickInverse::Kind;
    const auto eventAlone = [&](const QString& key) {
        if (!own.findEvent) return false;
        const std::optional<CalendarEvent> event = own.findEvent(key);
        // An event no longer shown: the undo finds nothing to change.
        return !event || aloneOnEvent(*event, own);
    };
    // Each case dereferences as<T>() without a null test, so T must be the recipe type that
    // belongs to the case's kind.
    switch (inverse.kind()) {
    case K::restoreSchedule: {
        const auto* r = inverse.as<PlenwickInverse::RestoreSchedule>();
        const std::optional<TaskItem> task = taskWithID(r->taskID, own);
        return !task || blockStaysOwn(*task, own, r->start.has_value());
    }
    case K::restoreWork: {
        const auto* r = inverse.as<PlenwickInverse::RestoreWork>();
        std::optional<TaskItem> task = taskWithID(r->taskID, own);
        if (!task) return true;
        // Judged twice: first the block as it stands, before the settings change, then the place
        // it goes back to. Both must stay on own calendars, because the undo touches the old block
        // and may write a new one.
        if (!blockStaysOwn(*task, own, false)) return false;
        // Its block settings go back as well.
        task->blockOnCalendar = r->blockOnCalendar;
        task->blockCalendarChoice = r->blockCalendarChoice;
        return blockStaysOwn(*task, own, r->start.has_value());
    }
    case K::deleteTask: {
        const std::optional<TaskItem> task = taskWithID(inverse.as<PlenwickInverse::DeleteTask>()->taskID, own);
        return !task || blockStaysOwn(*task, own, false);
    }
    case K::restoreTask: {
        std::optional<TaskItem> task = taskWithID(inverse.as<PlenwickInverse::RestoreTask>()->taskID, own);
        if (!task) return true;
        // The change is made on a local copy, so that taskBlockTarget judges the task as it will
        // be once restored, not as a deleted one.
        task->deletedAt.reset();
        return blockStaysOwn(*task, own, task->scheduledStart.has_value());
    }
    case K::restoreTaskFields: {
        const auto* r = inverse.as<PlenwickInverse::RestoreTaskFields>();
        const std::optional<TaskItem> task = taskWithID(r->task.id, own);
        // A start on either side counts as a write: the task's present time or the one being put
        // back.
        return !task ||
               blockStaysOwn(*task, own, task->scheduledStart.has_value() || r->task.scheduledStart.has_value());
    }
    case K::toggleComplete: {
        const std::optional<TaskItem> task =
            own.findTask ? own.findTask(inverse.as<PlenwickInverse::ToggleComplete>()->taskID) : std::nullopt;
        // Unlike completing, this has no shortcut for a completed task, since toggling can move
        // the issue in either direction.
        return !task || !own.completionReachesTool || !own.completionReachesTool(*task);
    }
    case K::recreateEvent: {
        const auto* r = inverse.as<PlenwickInverse::RecreateEvent>();
        if (!own.createsOn) return false;
        const std::optional<GCalendar> calendar = own.createsOn(r->accountEmail, r->calendarId);
        return !calendar || isOwnCalendar(*calendar);
    }
    case K::deleteEvent: return eventAlone(inverse.as<PlenwickInverse::DeleteEvent>()->key);
    case K::moveEvent: return eventAlone(inverse.as<PlenwickInverse::MoveEvent>()->key);
    case K::restoreEvent: return eventAlone(inverse.as<PlenwickInverse::RestoreEvent>()->key);
    case K::respond:
    case K::reopenLinear:
    case K::trashLinear:
    case K::deleteScheduledSlack:
    case K::none: return false;
    }
    return false;
}

// Goes through insert so that repeats collapse to their last place: a, b, a becomes b, a.
RecentIds::RecentIds(const QStringList& ids) {
    for (const QString& id : ids) insert(id);
}

void RecentIds::insert(const QString& id) {
    // m_order and m_set must hold the same ids. The set answers membership quickly, and the list
    // is searched only when the id is already present and its old place must go.
    if (m_set.contains(id)) m_order.removeOne(id);
    else m_set.insert(id);
    m_order.append(id);
}

void RecentIds::remove(const QString& id) {
    if (!m_set.remove(id)) return;
    m_order.removeOne(id);
}

void RecentIds::clear() {
    m_order.clear();
    m_set.clear();
}

QStringList RecentIds::newest(qsizetype cap) const {
    if (m_order.size() <= cap) return m_order;
    // Cuts from the front, where the oldest ids are: with 5 ids and a cap of 3, mid(2) returns the
    // last three in their order.
    return m_order.mid(m_order.size() - cap);
}

// `server` is taken by value and grows into the result. With server U1, R1 and local U1, R1, U2,
// F, where F failed and U2 is a user message whose id and text the server lacks, the result is U1,
// R1, U2, F.
QList<PlenwickMessage> keepFailedTurns(const QList<PlenwickMessage>& local, QList<PlenwickMessage> server) {
    QSet<QString> known;
    for (const PlenwickMessage& m : server) known.insert(m.id);
    for (qsizetype i = 0; i < local.size(); ++i) {
        const PlenwickMessage& failed = local.at(i);
        // Ordinary local turns are left out, as the server's thread stands for them. The id test
        // also keeps a failed turn from appearing twice.
        if (!(failed.isError || failed.isStopped) || known.contains(failed.id)) continue;
        const PlenwickMessage* asked = nullptr;
        // Only the message directly before the reply counts as its question. Without one, the
        // reply goes to the end alone.
        if (i > 0 && local.at(i - 1).role == PlenwickMessage::Role::user) asked = &local.at(i - 1);
        qsizetype at = -1;
        if (asked) {
            // Matches by text, not id, and runs backwards so that a question asked twice takes its
            // latest copy. Setting `at` ends the loop.
            for (qsizetype j = server.size() - 1; j >= 0 && at < 0; --j)
                if (server.at(j).role == PlenwickMessage::Role::user && server.at(j).text == asked->text) at = j;
        }
        if (at >= 0) {
            // After that message and whatever failed replies already follow it.
            qsizetype after = at + 1;
            while (after < server.size() && (server.at(after).isError || server.at(after).isStopped)) ++after;
            // Two failed replies to one question keep their local order, because the second lands
            // behind the first. A normal server reply to that question ends up after them.
            server.insert(after, failed);
        } else {
            // The question goes in before its reply, and only if its id is new, so a message the
            // server holds under the same id with other text is not added again.
            if (asked && !known.contains(asked->id)) {
                server.append(*asked);
                known.insert(asked->id);
            }
            server.append(failed);
        }
        known.insert(failed.id);
    }
    return server;
}

}  // namespace assistant

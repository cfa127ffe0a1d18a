// Undo: each recipe mapped onto the store's operations or a work-tool client.
// A target that is gone is nothing to undo, except where the user would
// otherwise be told an undo happened that did not (moves, replies, edits).

#include "Store/Assistant/ActionExecutorSteps.h"

#include "Services/Linear/LinearAPI.h"
#include "Services/Slack/SlackAPI.h"
#include "Store/AppStore.h"
#include "Store/Ports/AssistantCalendar.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Providers/LinearClient.h"

using namespace Qt::StringLiterals;

namespace {

using Steps = ActionExecutor::Steps;
using Inv = PlenwickInverse;

// Both the kind and the code must match, so other Slack failures are passed on unchanged by
// deleteScheduledSlack.
bool alreadyGone(const SlackError& e) {
    return e.kind() == SlackError::Kind::api && e.code() == u"invalid_scheduled_message_id"_s;
}

// Puts back the task's start and length as the recipe keeps them.
void restoreSchedule(ports::AssistantTasks& tasks, const TaskItem& task, const std::optional<QDateTime>& start,
                     qint64 duration) {
    // No start in the recipe means the task was not scheduled before, so going back means taking
    // it off the schedule.
    if (start) tasks.schedule(task, *start, duration, true);
    else tasks.unschedule(task);
}

}  // namespace

// Moves, replies and edits look their event up here before they call the calendar, so a missing
// event ends the undo with an error and nothing is written.
CalendarEvent Steps::eventForUndo(const ActionExecutor& self, const QString& key) {
    for (const CalendarEvent& e : store(self).events())
        if (e.id == key) return e;
    throw PlenwickExecutionError::notFound(u"the event"_s);
}

// The frame owns the recipe, so the references taken from it below stay valid across the awaits.
// Each case reads the alternative that its kind names without a null check; a case that asked for
// another type would break that.
QCoro::Task<> Steps::undo(ActionExecutor self, PlenwickInverse inverse) {
    // Matches perform: what fixtures mode never did must not be undone either.
    if (fixtures(self)) co_return;

    switch (inverse.kind()) {
    case Inv::Kind::none: co_return;
    case Inv::Kind::deleteEvent:
        // Only the key is passed, with no lookup among the published events first.
        co_await calendar(self).plenwickDeleteEvent(inverse.as<Inv::DeleteEvent>()->key);
        co_return;
    case Inv::Kind::moveEvent: {
        const Inv::MoveEvent& r = *inverse.as<Inv::MoveEvent>();
        const CalendarEvent found = eventForUndo(self, r.key);
        // Putting back what this machine did: the user's undo, or one the undo gate let through.
        co_await calendar(self).plenwickMoveEvent(found, r.start, r.end, true);
        co_return;
    }
    case Inv::Kind::respond: {
        const Inv::Respond& r = *inverse.as<Inv::Respond>();
        const CalendarEvent found = eventForUndo(self, r.key);
        co_await calendar(self).plenwickRespond(found, r.status);
        co_return;
    }
    case Inv::Kind::restoreEvent: {
        const Inv::RestoreEvent& r = *inverse.as<Inv::RestoreEvent>();
        const CalendarEvent found = eventForUndo(self, r.key);
        // The edits are filled from the recipe alone, so all five values replace whatever the
        // event holds now, including changes made since the action.
        EventEdits edits;
        edits.title = r.title;
        edits.location = r.location;
        edits.notes = r.notes;
        edits.start = r.start;
        edits.end = r.end;
        // The false is the notify flag, so guests are not told of the restored text or times; the
        // true is the user's OK, as for a move.
        co_await calendar(self).plenwickEditEvent(found, edits, false, true);
        co_return;
    }
    case Inv::Kind::recreateEvent: {
        const Inv::RecreateEvent& r = *inverse.as<Inv::RecreateEvent>();
        // The store's create picks the calendar (noCalendar without one). The
        // guests were told of the cancellation and are not invited again.
        co_await calendar(self).plenwickCreateEvent(r.title, r.start, r.end, {}, r.accountEmail, r.calendarId,
                                                    r.location, r.notes, false);
        co_return;
    }
    case Inv::Kind::restoreSchedule: {
        const Inv::RestoreSchedule& r = *inverse.as<Inv::RestoreSchedule>();
        ports::AssistantTasks& taskOps = tasks(self);
        // A task that no longer exists has no schedule to put back, so the undo ends normally.
        if (const std::optional<TaskItem> task = taskOps.task(r.taskID))
            restoreSchedule(taskOps, *task, r.start, r.duration);
        co_return;
    }
    case Inv::Kind::restoreWork: {
        const Inv::RestoreWork& r = *inverse.as<Inv::RestoreWork>();
        ports::AssistantTasks& taskOps = tasks(self);
        const std::optional<TaskItem> task = taskOps.task(r.taskID);
        if (!task) co_return;
        // Same order as when the hold was made: block settings first, then the task is read again
        // so that the scheduling below works with the restored settings. The older copy is used
        // only if that read finds nothing.
        taskOps.setBlockOnCalendar(*task, r.blockOnCalendar, r.blockCalendarChoice);
        restoreSchedule(taskOps, taskOps.task(r.taskID).value_or(*task), r.start, r.duration);
        co_return;
    }
    case Inv::Kind::deleteTask: {
        ports::AssistantTasks& taskOps = tasks(self);
        // Serves both createTask and a hold that had to make its own task. If the user has already
        // removed the task for good, there is nothing to do.
        if (const auto task = taskOps.task(inverse.as<Inv::DeleteTask>()->taskID))
            taskOps.deleteTask(*task, false, u"Deleted"_s);
        co_return;
    }
    case Inv::Kind::toggleComplete: {
        ports::AssistantTasks& taskOps = tasks(self);
        const Inv::ToggleComplete& recipe = *inverse.as<Inv::ToggleComplete>();
        if (const auto task = taskOps.task(recipe.taskID)) {
            if (task->isCompleted) taskOps.reopen(*task, recipe.linearState);
            else taskOps.toggleComplete(*task, false);
        }
        co_return;
    }
    case Inv::Kind::restoreTask: {
        ports::AssistantTasks& taskOps = tasks(self);
        if (const auto task = taskOps.task(inverse.as<Inv::RestoreTask>()->taskID)) taskOps.restore(*task);
        co_return;
    }
    case Inv::Kind::restoreTaskFields: {
        // Only what an edit by the assistant can change goes back; the task's
        // schedule, trash and block stay as they are now.
        const TaskItem& before = inverse.as<Inv::RestoreTaskFields>()->task;
        ports::AssistantTasks& taskOps = tasks(self);
        // Starts from the task as it is now, not from the stored one; writing the old task back
        // whole would also revert its schedule and block.
        std::optional<TaskItem> task = taskOps.task(before.id);
        if (!task) co_return;
        // These seven fields mirror the ones updateTask can write. The two lists must stay in
        // step, or undo would leave part of an edit in place.
        task->title = before.title;
        task->notes = before.notes;
        task->dueDate = before.dueDate;
        task->durationMinutes = before.durationMinutes;
        task->isSomeday = before.isSomeday;
        task->isCompleted = before.isCompleted;
        task->completedAt = before.completedAt;
        taskOps.update(*task);
        co_return;
    }
    case Inv::Kind::reopenLinear: {
        auto reopening = reopenLinear(self, *inverse.as<Inv::ReopenLinear>());
        co_await std::move(reopening);
        co_return;
    }
    case Inv::Kind::trashLinear: {
        auto trashing = trashLinear(self, *inverse.as<Inv::TrashLinear>());
        co_await std::move(trashing);
        co_return;
    }
    case Inv::Kind::deleteScheduledSlack: {
        auto deleting = deleteScheduledSlack(self, *inverse.as<Inv::DeleteScheduledSlack>());
        co_await std::move(deleting);
        co_return;
    }
    }
}

// Finds the issue's Linear reference, then tries up to three states in turn: the remembered one by
// name, "unstarted", and "started". The first that succeeds ends the work.
QCoro::Task<> Steps::reopenLinear(ActionExecutor self, PlenwickInverse::ReopenLinear recipe) {
    AppStore& app = store(self);
    std::optional<LinearRef> ref;
    if (recipe.taskID)
        if (const std::optional<TaskItem> task = tasks(self).task(*recipe.taskID)) ref = task->linear();
    if (!ref) {
        // The task may be gone or have lost its reference while another task still points at the
        // same issue, so all tasks are searched by issue id. The match is copied out because the
        // pointer leads into this local list.
        const QList<TaskItem> allTasks = app.tasks();
        for (const TaskItem& t : allTasks) {
            const LinearRef* linear = t.source.linearRef();
            if (linear && linear->issueId == recipe.issueId) {
                ref = *linear;
                break;
            }
        }
    }
    // Without a reference the issue's team is unknown and no state can be set, so this counts as
    // nothing left to undo.
    if (!ref) co_return;

    // The store reference is not used after this await; the rest works on the client, the recipe
    // and the copied reference, so it does not depend on the store still being there.
    const LinearAPI api =
        co_await linearAPI(app.linearConnections(), *ref, self.m_clients.linearAuth, linearEndpoint(self));
    // Back to the state it had when known; else a team without an "unstarted"
    // state takes the issue back to "started".
    bool reopened = false;
    if (recipe.stateName && !recipe.stateName->isEmpty()) {
        // A state that was renamed or removed since must not stop the undo, so service and
        // decoding errors here lead on to the general states.
        try {
            co_await api.setIssueNamed(recipe.issueId, ref->teamId, *recipe.stateName);
            co_return;
        } catch (const ServiceError&) {
        } catch (const json::DecodeError&) {
        }
    }
    try {
        co_await api.setIssue(recipe.issueId, ref->teamId, u"unstarted"_s);
        // The flag carries the result out of the try block because C++ does not allow co_await
        // inside a catch handler, so the last attempt has to stand after it.
        reopened = true;
    } catch (const ServiceError&) {
    } catch (const json::DecodeError&) {
    }
    // This attempt is not wrapped: if it fails too, its error reaches the caller, who would
    // otherwise believe the issue was reopened.
    if (!reopened) co_await api.setIssue(recipe.issueId, ref->teamId, u"started"_s);
}

QCoro::Task<> Steps::trashLinear(ActionExecutor self, PlenwickInverse::TrashLinear recipe) {
    std::optional<LinearConnection> connection;
    for (const LinearConnection& c : store(self).linearConnections())
        if (c.id == recipe.connectionID) {
            // Copied, because the connection is still needed by a coroutine call after the loop
            // over the store's list has ended.
            connection = c;
            break;
        }
    // An error and not a quiet return: the issue may still exist in that workspace, and the user
    // should not be told it was removed.
    if (!connection) throw PlenwickExecutionError::notFound(u"that Linear workspace"_s);
    const LinearAPI api =
        co_await LinearAPI::forConnection(*connection, self.m_clients.linearAuth, linearEndpoint(self));
    co_await api.trash(recipe.issueId);
    // Reached only when the issue was trashed, since a failure above throws past it. The undo does
    // not wait for the sync.
    syncLinearSoon(self, recipe.connectionID);
}

QCoro::Task<> Steps::deleteScheduledSlack(ActionExecutor self, PlenwickInverse::DeleteScheduledSlack recipe) {
    // Only the user who scheduled a message can delete it: the recipe's own
    // connection when it names one, else (an older recipe) the team's first.
    std::optional<SlackConnection> connection;
    for (const SlackConnection& c : store(self).slackConnections()) {
        // The two rules do not mix: if the recipe names a connection and it is gone, the team is
        // not tried instead. Without a name, team "T1" among connections of teams "T2", "T1", "T1"
        // picks the second.
        if (recipe.connectionID ? c.id == *recipe.connectionID : c.teamId == recipe.teamId) {
            connection = c;
            break;
        }
    }
    if (!connection) throw PlenwickExecutionError::notFound(u"that Slack workspace"_s);
    try {
        const SlackAPI api = co_await SlackAPI::forConnection(*connection, self.m_clients.slackAuth, slackBase(self));
        co_await api.deleteScheduledMessage(recipe.channel, recipe.scheduledMessageId);
    } catch (const SlackError& e) {
        // A scheduled message that Slack no longer knows is taken as sent, and the user learns
        // that it cannot be called back. Other Slack errors are rethrown as they are, and errors
        // of other types never enter this handler.
        if (alreadyGone(e)) throw PlenwickExecutionError::alreadySent();
        throw;
    }
}

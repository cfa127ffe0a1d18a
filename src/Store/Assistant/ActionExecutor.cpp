// The executor's entry, its shared steps and the calendar kinds.

#include "Store/Assistant/ActionExecutorSteps.h"

#include "Models/PlenwickPayload.h"
#include "Store/AppStore.h"
#include "Store/Ports/AssistantCalendar.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Ports/StorePorts.h"
#include "Support/AsyncCancel.h"
#include "Support/LaunchArguments.h"

#include <QDate>
#include <QTimeZone>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using Steps = ActionExecutor::Steps;

// A move counts as already made, or the event as unmoved, within this.
constexpr qint64 kMovedToleranceMs = 60'000;
// Applies to scheduling a task; a plain calendar block in holdTime keeps the exact length of its
// span.
constexpr qint64 kShortestBlockMinutes = 5;

// Used in rsvp for two checks: which answers an action may send, and which earlier answer an undo
// can send again. "needsAction" is left out on purpose of both: it is the lack of an answer.
const QStringList& replies() {
    static const QStringList texts{u"accepted"_s, u"declined"_s, u"tentative"_s};
    return texts;
}

}  // namespace

ActionExecutor::ActionExecutor(AppStore& app) : ActionExecutor(app, Clients{}) {}

// The store is held through a QPointer, which turns null when the store is destroyed; Steps::store
// checks it on each use.
ActionExecutor::ActionExecutor(AppStore& app, Clients clients) : m_app(&app), m_clients(std::move(clients)) {}

// Steps::perform takes the executor by value, so the coroutine keeps its own copy of the store
// pointer and the clients. The caller's executor may be gone before the task finishes; the store
// may not.
QCoro::Task<ActionExecutor::Outcome> ActionExecutor::perform(PlenwickAction action, std::optional<QDateTime> seenStart,
                                                             bool userOK) const {
    return Steps::perform(*this, std::move(action), std::move(seenStart), userOK);
}

QCoro::Task<> ActionExecutor::undo(PlenwickInverse inverse) const { return Steps::undo(*this, std::move(inverse)); }

// The system zone is read afresh on each call, so the result follows a change of zone while the
// program runs. A day that does not exist, such as "2025-02-30", gives nullopt. The result is the
// day's first valid moment, which is not 00:00 where a clock change skips midnight.
std::optional<QDateTime> ActionExecutor::dayDate(QStringView text) {
    const QDate day = QDate::fromString(text, u"yyyy-MM-dd");
    if (!day.isValid()) return std::nullopt;
    return day.startOfDay(QTimeZone::systemTimeZone());
}

// ---- shared steps ------------------------------------------------------------------------------

AppStore& Steps::store(const ActionExecutor& self) {
    // The store can be destroyed while a coroutine is suspended. Fetch the reference again through
    // this step after an await instead of keeping an old one; calendar, tasks and now all come
    // through here and so get the same check.
    if (!self.m_app) throw async::Cancelled();
    return *self.m_app;
}

ports::AssistantCalendar& Steps::calendar(const ActionExecutor& self) {
    ports::AssistantCalendar* port = store(self).ports().assistantCalendar;
    if (!port) throw PlenwickExecutionError::unsupported(u"changing the calendar"_s);
    return *port;
}

ports::AssistantTasks& Steps::tasks(const ActionExecutor& self) {
    ports::AssistantTasks* port = store(self).ports().assistantTasks;
    if (!port) throw PlenwickExecutionError::unsupported(u"changing tasks"_s);
    return *port;
}

QDateTime Steps::now(const ActionExecutor& self) { return store(self).clock().now(); }

bool Steps::fixtures(const ActionExecutor& self) {
    // A value set in the clients wins over the launch argument in both directions: an explicit
    // false turns fixtures off even when the program was started with them.
    return self.m_clients.fixtures.value_or(LaunchArguments::fixturesMode());
}

std::optional<QUuid> Steps::uuid(const std::optional<QString>& text) { return payload::uuid(text); }

// Returns a copy, so the caller still has the task's old values for the undo recipe after the
// store has changed. A payload that could not be read arrives here as an absent id and ends in the
// same notFound.
TaskItem Steps::taskById(const ActionExecutor& self, const std::optional<QUuid>& id) {
    if (id)
        if (std::optional<TaskItem> found = tasks(self).task(*id)) return *found;
    throw PlenwickExecutionError::notFound(u"that task"_s);
}

// The copy that is returned stays as it was read, so callers can take the old start, answer or
// text from it after awaiting the calendar. An absent key always throws, and the calendar kinds
// lean on that: once this returns, their payload pointer is not null.
CalendarEvent Steps::event(const ActionExecutor& self, const std::optional<QString>& key) {
    if (!key) throw PlenwickExecutionError::badPayload(u"an event"_s);
    for (const CalendarEvent& e : store(self).events())
        if (e.id == *key) return e;
    throw PlenwickExecutionError::notFound(u"that event"_s);
}

PlenwickAction::Span Steps::timeChecked(const ActionExecutor& self, const PlenwickAction& action) {
    const std::optional<PlenwickAction::Span> span = action.span();
    // An end beyond what a date can hold leaves no span either.
    if (!span || !span->start.isValid() || !span->end.isValid())
        throw PlenwickExecutionError::badPayload(u"a start and end"_s);
    // Only the end is compared with the clock. At 10:00 a span of 9:30 to 10:30 passes, while 9:00
    // to 10:00 is refused because its end is not later than now.
    if (!(span->end > now(self))) throw PlenwickExecutionError::timePassed();
    return *span;
}

// Whole minutes are kept and the rest dropped: 25 min 59 s is 1559 s, which gives 25. A span of 3
// minutes gives 5, and so does one whose end lies before its start.
qint64 Steps::blockMinutes(const PlenwickAction::Span& span) {
    return std::max(span.start.secsTo(span.end) / 60, kShortestBlockMinutes);
}

// Unlike dayDate, the zone is read once and kept until the program ends. If the first call ran at
// UTC+1, "2025-01-10" still means 23:00 UTC on the 9th after the machine moves to UTC-5, where
// dayDate would give 05:00 UTC on the 10th.
std::optional<QDateTime> Steps::fixedZoneDay(QStringView text) {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate day = QDate::fromString(text, u"yyyy-MM-dd");
    if (!day.isValid()) return std::nullopt;
    return day.startOfDay(zone);
}

// ---- entry ---------------------------------------------------------------------------------------

QCoro::Task<ActionExecutor::Outcome> Steps::perform(ActionExecutor self, PlenwickAction action,
                                                    std::optional<QDateTime> seenStart, bool userOK) {
    // Comes before any use of the store, so fixtures mode works without calendar or task
    // operations. The empty outcome carries no recipe and no event key.
    if (fixtures(self)) co_return Outcome{};
    using K = PlenwickAction::Kind;
    // Kinds that await take the action by value, since their frames must own it; the task kinds
    // borrow it and finish before this coroutine goes on. There is no default case, so compilers
    // that warn about unhandled enumerators can point out a new kind missing here.
    switch (action.kind) {
    case K::holdTime: co_return co_await holdTime(self, std::move(action));
    case K::createTask: co_return createTask(self, action);
    case K::scheduleTask: co_return scheduleTask(self, action);
    case K::moveEvent: co_return co_await moveEvent(self, std::move(action), std::move(seenStart), userOK);
    case K::createEvent: co_return co_await createEvent(self, std::move(action));
    case K::rsvp: co_return co_await rsvp(self, std::move(action));
    case K::replySlack: co_return co_await replySlack(self, std::move(action));
    case K::updateLinearIssue: co_return co_await updateLinearIssue(self, std::move(action));
    case K::createLinearIssue: co_return co_await createLinearIssue(self, std::move(action));
    case K::reviewGitHubPR: co_return co_await reviewGitHubPR(self, std::move(action));
    case K::completeTask: co_return completeTask(self, action);
    case K::deleteTask: co_return deleteTask(self, action);
    case K::updateTask: co_return updateTask(self, action);
    case K::updateEvent: co_return co_await updateEvent(self, std::move(action), userOK);
    case K::deleteEvent: co_return co_await deleteEvent(self, std::move(action), userOK);
    case K::unknown: break;
    }
    throw PlenwickExecutionError::unsupported(u"an action this version doesn't know"_s);
}

// ---- calendar kinds --------------------------------------------------------------------------------

QCoro::Task<ActionExecutor::Outcome> Steps::holdTime(ActionExecutor self, PlenwickAction action) {
    // The time is checked before the store is touched, so a hold that is already over leaves no
    // task or event behind.
    const PlenwickAction::Span span = timeChecked(self, action);
    const auto read = payload::holdTime(action.payload);
    const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
    // A span comes only from an object, so this is for the record.
    if (!fields) throw PlenwickExecutionError::badPayload(u"a start and end"_s);
    // Fetched ahead of the branches below, so every sort of hold is refused when the store has no
    // task operations, a plain calendar block included.
    ports::AssistantTasks& taskOps = tasks(self);

    // Work time for a work item: its task, found or made, goes on the calendar.
    if (const std::optional<payload::HoldTime::Work>& work = fields->work) {
        const qint64 minutes = blockMinutes(span);
        // An absent flag compares as false, so a block is asked for only by an explicit true.
        const bool block = fields->block == true;
        std::optional<QString> choice;
        // The choice is one string, account first: account "me" and calendar "work" give
        // "me|work". With either part missing there is no choice at all.
        if (block && fields->accountEmail && fields->calendarId)
            choice = *fields->accountEmail + u'|' + *fields->calendarId;

        std::optional<TaskItem> found = taskOps.taskForWork(work->source, work->id, work->also);
        if (!found) {
            // No task for the item itself, so the items linked to it are tried in order and the
            // first match wins. Only the first colon splits an entry: "a:b:c" looks up source "a"
            // with id "b:c". An entry without a colon is skipped.
            for (const QString& linked : work->linked) {
                const qsizetype colon = linked.indexOf(u':');
                if (colon < 0) continue;
                found = taskOps.taskForWork(linked.left(colon), linked.mid(colon + 1), {});
                if (found) break;
            }
        }
        if (found) {
            // Recorded ahead of both changes, from the task as it was read. It holds the block
            // settings as well as the schedule, because this branch changes both.
            const PlenwickInverse inverse =
                PlenwickInverse::RestoreWork{found->id, found->scheduledStart, found->durationMinutes,
                                             found->blockOnCalendar, found->blockCalendarChoice.optional()};
            taskOps.setBlockOnCalendar(*found, block, choice);
            // The block change is what the schedule must carry.
            const TaskItem fresh = taskOps.task(found->id).value_or(*found);
            taskOps.schedule(fresh, span.start, minutes, true);
            co_return Outcome{inverse, std::nullopt, std::nullopt};
        }

        const QString title = work->title.value_or(action.blockTitle());
        // The action's id is offered as the new task's id when it is a valid UUID; otherwise no id
        // is given.
        const std::optional<TaskItem> added = taskOps.addTask(title, std::nullopt, uuid(action.id));
        if (!added) throw PlenwickExecutionError::badPayload(u"a title"_s);
        TaskItem copy = *added;
        if (work->url) copy.notes = *work->url;
        // Source and id joined with a colon, the same form that the linked entries above are split
        // from.
        copy.work = work->source + u':' + work->id;
        copy.durationMinutes = minutes;
        copy.blockOnCalendar = block;
        copy.blockCalendarChoice = choice;
        // The fields are stored before scheduling, and the task is then read again so that
        // schedule gets the stored version with its block settings. If it cannot be read back, the
        // local copy stands in.
        taskOps.update(copy);
        taskOps.schedule(taskOps.task(copy.id).value_or(copy), span.start, minutes, true);
        // This branch made the task, so undo deletes it; the branch for a found task puts the old
        // values back instead.
        co_return Outcome{PlenwickInverse::DeleteTask{copy.id}, std::nullopt, std::nullopt};
    }

    // Time for a task the user has.
    if (const std::optional<QUuid>& taskID = fields->taskId) {
        // An id whose task can no longer be found is not an error: control falls through and the
        // time is held as a plain calendar block.
        if (const std::optional<TaskItem> task = taskOps.task(*taskID)) {
            const PlenwickInverse inverse =
                PlenwickInverse::RestoreSchedule{task->id, task->scheduledStart, task->durationMinutes};
            taskOps.schedule(*task, span.start, blockMinutes(span), true);
            co_return Outcome{inverse, std::nullopt, std::nullopt};
        }
    }

    // A plain block on the calendar.
    const QString notes = fields->purpose == u"buffer"_s ? u"Buffer held by Plenwick."_s : u"Held by Plenwick."_s;
    // A hold has no guests, no location and no meeting link: the empty list, nullopt and the final
    // false stand where createEvent passes its own fields.
    const CalendarEvent created =
        co_await calendar(self).plenwickCreateEvent(action.blockTitle(), span.start, span.end, {}, fields->accountEmail,
                                                    fields->calendarId, std::nullopt, notes, false);
    co_return Outcome{PlenwickInverse::DeleteEvent{created.id}, created.id, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::moveEvent(ActionExecutor self, PlenwickAction action,
                                                      std::optional<QDateTime> seenStart, bool userOK) {
    const auto read = payload::moveEvent(action.payload);
    const payload::MoveEvent* fields = std::get_if<payload::MoveEvent>(&read);
    // An unreadable payload becomes an absent key, which makes event throw. That is why the lines
    // below can use the payload pointer without checking it; keep this call ahead of them.
    const CalendarEvent found = event(self, fields ? std::optional(fields->eventKey) : std::nullopt);
    const PlenwickAction::Span span = timeChecked(self, action);
    // The start written in the payload takes precedence over the one the user last saw. With
    // neither, the check for a moved event is skipped.
    std::optional<QDateTime> expected = fields->fromStart;
    if (!expected) expected = seenStart;
    // Refused only when the event is away from both the expected start and the target. Take a move
    // from 10:00 to 14:00: an event now at 10:00:30 is 30,000 ms off and passes, one at 14:00 is
    // already there and passes, one at 11:00 fails both tests and throws. A difference of exactly
    // 60,000 ms still passes.
    if (expected && std::llabs(found.start.msecsTo(*expected)) > kMovedToleranceMs &&
        std::llabs(found.start.msecsTo(span.start)) > kMovedToleranceMs)
        throw PlenwickExecutionError::eventMoved();
    co_await calendar(self).plenwickMoveEvent(found, span.start, span.end, userOK);
    // The local copy predates the move, so its start and end are the ones to go back to.
    co_return Outcome{PlenwickInverse::MoveEvent{found.id, found.start, found.end}, found.id, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::createEvent(ActionExecutor self, PlenwickAction action) {
    const PlenwickAction::Span span = timeChecked(self, action);
    const auto read = payload::createEvent(action.payload);
    const payload::CreateEvent* fields = std::get_if<payload::CreateEvent>(&read);
    // A span comes only from an object, so this is for the record.
    if (!fields) throw PlenwickExecutionError::badPayload(u"a start and end"_s);
    const CalendarEvent created = co_await calendar(self).plenwickCreateEvent(
        action.blockTitle(), span.start, span.end, fields->attendees, fields->accountEmail, fields->calendarId,
        fields->location, fields->notes, fields->addMeet);
    co_return Outcome{PlenwickInverse::DeleteEvent{created.id}, created.id, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::rsvp(ActionExecutor self, PlenwickAction action) {
    const auto read = payload::rsvp(action.payload);
    const payload::Rsvp* fields = std::get_if<payload::Rsvp>(&read);
    const CalendarEvent found = event(self, fields ? std::optional(fields->eventKey) : std::nullopt);
    const std::optional<QString>& response = fields->response;
    // The answer is checked before anything is sent. The match is exact and case-sensitive, so
    // "Accepted" is refused.
    if (!response || !replies().contains(*response)) throw PlenwickExecutionError::badPayload(u"a response"_s);
    const QString previous = found.myResponse.value_or(u"needsAction"_s);
    co_await calendar(self).plenwickRespond(found, *response);
    // An answer that was missing or "needsAction" cannot be sent again, so the outcome has no
    // undo. Going from "tentative" to "accepted" does: its recipe sends "tentative".
    if (!replies().contains(previous)) co_return Outcome{};
    co_return Outcome{PlenwickInverse::Respond{found.id, previous}, std::nullopt, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::updateEvent(ActionExecutor self, PlenwickAction action, bool userOK) {
    const auto read = payload::updateEvent(action.payload);
    const payload::UpdateEvent* fields = std::get_if<payload::UpdateEvent>(&read);
    const CalendarEvent found = event(self, fields ? std::optional(fields->eventKey) : std::nullopt);
    // Two sets of edits start out equal: one stays untouched for the undo, the other takes the
    // payload's changes. Fields the payload leaves out thus go to the calendar with their present
    // values.
    const EventEdits before = EventEdits::of(found);
    EventEdits edits = before;
    if (fields->title) edits.title = *fields->title;
    if (fields->location) edits.location = *fields->location;
    if (fields->notes) edits.notes = *fields->notes;
    // Times change only as a pair. A payload with just a new start keeps both old times, so the
    // event cannot end up with a new start after its old end.
    if (fields->start && fields->end) {
        edits.start = *fields->start;
        edits.end = *fields->end;
    }
    // Guests are told unless the payload says false.
    const bool notifyGuests = fields->notifyGuests.value_or(true);
    co_await calendar(self).plenwickEditEvent(found, edits, notifyGuests, userOK);
    // All five old values are stored, also those this action left alone, and undo writes all five
    // back.
    co_return Outcome{
        PlenwickInverse::RestoreEvent{found.id, before.title, before.location, before.notes, before.start, before.end},
        found.id, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::deleteEvent(ActionExecutor self, PlenwickAction action, bool userOK) {
    const auto read = payload::deleteEvent(action.payload);
    const payload::DeleteEvent* fields = std::get_if<payload::DeleteEvent>(&read);
    const CalendarEvent found = event(self, fields ? std::optional(fields->eventKey) : std::nullopt);
    // Ownership decides what deleting means. On this path the event itself stays, and neither
    // notifyGuests nor userOK plays a part.
    if (!found.isOrganizedByMe()) {
        // A guest cannot delete a meeting; declining takes it off their calendar.
        const QString previous = found.myResponse.value_or(u"needsAction"_s);
        co_await calendar(self).plenwickRespond(found, u"declined"_s);
        // Only a real earlier yes or maybe is worth sending again. Someone who had not answered,
        // or had already declined, gets an outcome without undo.
        if (previous != u"accepted"_s && previous != u"tentative"_s) co_return Outcome{};
        co_return Outcome{PlenwickInverse::Respond{found.id, previous}, std::nullopt, std::nullopt};
    }
    const bool notifyGuests = fields->notifyGuests.value_or(true);
    co_await calendar(self).plenwickCancelEvent(found, notifyGuests, userOK);
    // Guests were told of the cancellation; bringing it back is theirs to ask for.
    if (!found.otherGuests().isEmpty()) co_return Outcome{};
    // The event is gone, so the recipe carries its contents instead of its key, and undo makes a
    // new event from them. For the same reason the outcome names no event key.
    co_return Outcome{
        PlenwickInverse::RecreateEvent{found.title, found.start, found.end, found.accountEmail, found.calendarId,
                                       found.location.optional(), found.descriptionText.optional()},
        std::nullopt, std::nullopt};
}

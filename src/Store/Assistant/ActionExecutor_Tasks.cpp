// The task kinds: none of them awaits anything, and each checks everything
// before its first change.

#include "Store/Assistant/ActionExecutorSteps.h"

#include "Models/PlenwickPayload.h"
#include "Store/Assistant/AssistantRules.h"
#include "Store/Ports/AssistantTasks.h"

using namespace Qt::StringLiterals;

namespace {

using Steps = ActionExecutor::Steps;

// The floor for a length that updateTask sets.
constexpr qint64 kShortestTaskMinutes = 5;

}  // namespace

ActionExecutor::Outcome Steps::createTask(const ActionExecutor& self, const PlenwickAction& action) {
    const auto read = payload::createTask(action.payload);
    const payload::CreateTask* fields = std::get_if<payload::CreateTask>(&read);
    // The title is what a payload must have here, so one that cannot be read is reported as
    // lacking it.
    if (!fields) throw PlenwickExecutionError::badPayload(u"a title"_s);
    ports::AssistantTasks& taskOps = tasks(self);
    // The action's id makes a second run of the same action find the first one's task.
    const std::optional<TaskItem> added = taskOps.addTask(fields->title, std::nullopt, uuid(action.id));
    // The store added no task, which is reported as a problem with the title.
    if (!added) throw PlenwickExecutionError::badPayload(u"a title"_s);
    TaskItem copy = *added;
    if (fields->notes) copy.notes = *fields->notes;
    // An exact due time wins over a due day. A day that cannot be read leaves the due date the
    // task already has.
    if (fields->dueAt) copy.dueDate = *fields->dueAt;
    else if (fields->dueDay)
        if (const auto day = ActionExecutor::dayDate(*fields->dueDay)) copy.dueDate = *day;
    if (fields->durationMinutes) copy.durationMinutes = *fields->durationMinutes;
    // All optional fields are gathered on the copy first and stored in one update.
    taskOps.update(copy);
    return Outcome{PlenwickInverse::DeleteTask{copy.id}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::scheduleTask(const ActionExecutor& self, const PlenwickAction& action) {
    const auto read = payload::scheduleTask(action.payload);
    const payload::ScheduleTask* fields = std::get_if<payload::ScheduleTask>(&read);
    // taskById throws on an absent id, so an unreadable payload ends here and the lines below can
    // use the pointer. It also means a missing task is reported ahead of a missing start.
    const TaskItem task = taskById(self, fields ? std::optional(fields->taskId) : std::nullopt);
    if (!fields->start) throw PlenwickExecutionError::badPayload(u"a start"_s);
    const PlenwickInverse inverse =
        PlenwickInverse::RestoreSchedule{task.id, task.scheduledStart, task.durationMinutes};
    // Without a length in the payload the task keeps its own: a 45-minute task stays at 45
    // minutes.
    const qint64 minutes = fields->durationMinutes.value_or(task.durationMinutes);
    tasks(self).schedule(task, *fields->start, minutes, true);
    return Outcome{inverse, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::completeTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, assistant::payloadTask(action));
    // A task that is already done is left alone and gives no recipe, so undoing this action cannot
    // reopen something it did not complete.
    if (task.isCompleted) return Outcome{};
    // The recipe keeps the state, so an undo after a restart still puts it back.
    const LinearRef* ref = task.source.linearRef();
    // Stays empty for a task without a Linear reference or with an unnamed state. Undo hands the
    // name to the store when it reopens the task.
    const std::optional<QString> before =
        ref && !ref->stateName.isEmpty() ? std::optional(ref->stateName) : std::nullopt;
    tasks(self).toggleComplete(task, false);
    return Outcome{PlenwickInverse::ToggleComplete{task.id, before}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::deleteTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, assistant::payloadTask(action));
    // As with completing: a task deleted earlier gets no recipe, so undo will not bring back what
    // someone else removed.
    if (task.deletedAt) return Outcome{};
    tasks(self).deleteTask(task, false, u"Deleted"_s);
    return Outcome{PlenwickInverse::RestoreTask{task.id}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::updateTask(const ActionExecutor& self, const PlenwickAction& action) {
    const auto read = payload::updateTask(action.payload);
    const payload::UpdateTask* fields = std::get_if<payload::UpdateTask>(&read);
    const TaskItem task = taskById(self, fields ? std::optional(fields->taskId) : std::nullopt);
    TaskItem copy = task;
    if (const auto& title = fields->title) {
        // Only spaces and tabs count as blank, and an empty title does too, since all_of is true
        // for no characters. A blank title leaves the old one; any other is stored as given, with
        // its outer spaces.
        const bool blank = std::all_of(title->cbegin(), title->cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
        if (!blank) copy.title = *title;
    }
    if (fields->notes) copy.notes = *fields->notes;
    // Three cases: clear removes the date, set replaces it if the day can be read, and anything
    // else leaves it as it is.
    if (fields->due == payload::UpdateTask::Due::clear) copy.dueDate = std::nullopt;
    else if (fields->due == payload::UpdateTask::Due::set)
        if (const auto day = fixedZoneDay(fields->dueDay)) copy.dueDate = *day;
    // A given length is raised to the floor: 2 becomes 5, 45 stays 45.
    if (fields->durationMinutes) copy.durationMinutes = std::max(*fields->durationMinutes, kShortestTaskMinutes);
    if (fields->someday) copy.isSomeday = *fields->someday;
    // The flag works one way only: it can reopen a finished task but never complete one. The
    // completion time goes with the state so that the two agree.
    if (fields->reopen && copy.isCompleted) {
        copy.isCompleted = false;
        copy.completedAt = std::nullopt;
    }
    tasks(self).update(copy);
    // Holds the whole task from before the edit, though undo copies back only the fields that can
    // change above. A new editable field must be added there too.
    return Outcome{PlenwickInverse::RestoreTaskFields{task}, std::nullopt, std::nullopt};
}

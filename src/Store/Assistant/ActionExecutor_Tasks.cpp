// The task kinds: none of them awaits anything, and each checks everything
// before its first change.

#include "Store/Assistant/ActionExecutorSteps.h"

#include "Store/Ports/AssistantTasks.h"

using namespace Qt::StringLiterals;

namespace {

using Steps = ActionExecutor::Steps;

constexpr qint64 kShortestTaskMinutes = 5;

}  // namespace

ActionExecutor::Outcome Steps::createTask(const ActionExecutor& self, const PlenwickAction& action) {
    const std::optional<QString> title = text(action, u"title");
    if (!title) throw PlenwickExecutionError::badPayload(u"a title"_s);
    ports::AssistantTasks& taskOps = tasks(self);
    // The action's id makes a second run of the same action find the first one's task.
    const std::optional<TaskItem> added = taskOps.addTask(*title, std::nullopt, uuid(action.id));
    if (!added) throw PlenwickExecutionError::badPayload(u"a title"_s);
    TaskItem copy = *added;
    if (const auto notes = text(action, u"notes")) copy.notes = *notes;
    if (const auto due = pjson::date(member(action, u"dueDate"))) copy.dueDate = *due;
    else if (const auto dueText = text(action, u"dueDate"))
        if (const auto day = ActionExecutor::dayDate(*dueText)) copy.dueDate = *day;
    if (const auto minutes = pjson::integer(member(action, u"durationMinutes"))) copy.durationMinutes = *minutes;
    taskOps.update(copy);
    return Outcome{PlenwickInverse::DeleteTask{copy.id}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::scheduleTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, action);
    const std::optional<QDateTime> start = pjson::date(member(action, u"start"));
    if (!start) throw PlenwickExecutionError::badPayload(u"a start"_s);
    const PlenwickInverse inverse =
        PlenwickInverse::RestoreSchedule{task.id, task.scheduledStart, task.durationMinutes};
    const qint64 minutes = pjson::integer(member(action, u"durationMinutes")).value_or(task.durationMinutes);
    tasks(self).schedule(task, *start, minutes, true);
    return Outcome{inverse, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::completeTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, action);
    if (task.isCompleted) return Outcome{};
    // The recipe keeps the state, so an undo after a restart still puts it back.
    const LinearRef* ref = task.source.linearRef();
    const std::optional<QString> before =
        ref && !ref->stateName.isEmpty() ? std::optional(ref->stateName) : std::nullopt;
    tasks(self).toggleComplete(task, false);
    return Outcome{PlenwickInverse::ToggleComplete{task.id, before}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::deleteTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, action);
    if (task.deletedAt) return Outcome{};
    tasks(self).deleteTask(task, false, u"Deleted"_s);
    return Outcome{PlenwickInverse::RestoreTask{task.id}, std::nullopt, std::nullopt};
}

ActionExecutor::Outcome Steps::updateTask(const ActionExecutor& self, const PlenwickAction& action) {
    const TaskItem task = taskById(self, action);
    TaskItem copy = task;
    if (const auto title = text(action, u"title")) {
        const bool blank = std::all_of(title->cbegin(), title->cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
        if (!blank) copy.title = *title;
    }
    if (const auto notes = text(action, u"notes")) copy.notes = *notes;
    if (const PlenwickJSON* due = member(action, u"dueDate")) {
        if (due->isNull()) copy.dueDate = std::nullopt;
        else if (const auto dueText = pjson::string(due))
            if (const auto day = fixedZoneDay(*dueText)) copy.dueDate = *day;
    }
    if (const auto minutes = pjson::integer(member(action, u"durationMinutes")))
        copy.durationMinutes = std::max(*minutes, kShortestTaskMinutes);
    if (const auto someday = pjson::boolean(member(action, u"someday"))) copy.isSomeday = *someday;
    if (pjson::boolean(member(action, u"reopen")) == true && copy.isCompleted) {
        copy.isCompleted = false;
        copy.completedAt = std::nullopt;
    }
    tasks(self).update(copy);
    return Outcome{PlenwickInverse::RestoreTaskFields{task}, std::nullopt, std::nullopt};
}

#pragma once

#include "Models/GCalendar.h"
#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace ports {

// The task operations the assistant's action executor carries out; none
// throws, and none offers an undo of its own unless asked.
class AssistantTasks {
public:
    virtual ~AssistantTasks() = default;
    virtual std::optional<TaskItem> task(const QUuid& id) const = 0;
    // The task standing for a work-tool item of `kind` with the id `id` or one of `also`.
    virtual std::optional<TaskItem> taskForWork(const QString& kind, const QString& id,
                                                const QStringList& also) const = 0;
    // None for a blank title; an id that exists gives that task back unchanged.
    virtual std::optional<TaskItem> addTask(const QString& title, std::optional<SidebarItem> list,
                                            std::optional<QUuid> id) = 0;
    virtual void update(const TaskItem& task) = 0;
    virtual void schedule(const TaskItem& task, const QDateTime& at, std::optional<qint64> duration, bool quiet) = 0;
    virtual void unschedule(const TaskItem& task) = 0;
    virtual void toggleComplete(const TaskItem& task, bool undoable) = 0;
    // Reopens a completed task; a Linear task's issue goes back to `linearState`
    // (the state it had) when given and nothing newer is known here.
    virtual void reopen(const TaskItem& task, const std::optional<QString>& linearState) = 0;
    virtual void deleteTask(const TaskItem& task, bool undoable, const QString& verb) = 0;
    virtual void restore(const TaskItem& task) = 0;
    virtual void setBlockOnCalendar(const TaskItem& task, std::optional<bool> block,
                                    std::optional<QString> calendarKey) = 0;
    // The calendar new task blocks go to unless a task chooses another.
    virtual std::optional<GCalendar> taskBlockCalendar() const = 0;
    // The calendar the task's block is written to while it has a time; none when it wants no block.
    virtual std::optional<GCalendar> blockCalendarFor(const TaskItem& task) const = 0;
};

}  // namespace ports

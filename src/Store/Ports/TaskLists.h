#pragma once

#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"
#include "Models/TaskSourceFilter.h"

#include <QList>
#include <QString>

namespace ports {

// The task lists as the task views show them, and what selections change of them.
class TaskLists {
public:
    virtual ~TaskLists() = default;
    // The list's tasks in its order.
    virtual QList<TaskItem> tasks(SidebarItem list) = 0;
    // The list, narrowed by the search text.
    virtual QList<TaskItem> searchedTasks(SidebarItem list) = 0;
    // The tasks the source filter keeps, in order.
    virtual QList<TaskItem> applyingSourceFilter(const QList<TaskItem>& tasks) const = 0;
    virtual void setSearchQuery(const QString& query) = 0;
    virtual void setSourceFilter(TaskSourceFilter filter) = 0;
    // Puts the task (by id) on the calendar at `at`, keeping its length.
    virtual void scheduleAt(const TaskItem& task, const QDateTime& at) = 0;
    // Takes the task (by id) off the calendar.
    virtual void unschedule(const TaskItem& task) = 0;
};

}  // namespace ports

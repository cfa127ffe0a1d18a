// The task lists: membership and order of each sidebar list, the search and
// the source filter over them, the manual order and today's tasks.

#include "Store/Tasks/TaskStore.h"

#include "Models/Orderings.h"
#include "Store/AppStore.h"
#include "Store/Ports/FreeSlots.h"
#include "Support/Calendar.h"
#include "Support/NotifyingField.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Spaces and tabs, not line breaks.
QString trimmedOfSpaces(const QString& text) {
    // Example: two spaces, "a b" and a tab make six characters. The loops stop at from 2 and to 5,
    // which leaves "a b"; the inner space stays. Text of blanks alone gives an empty string.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from))) ++from;
    while (to > from && isBlank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}

bool keeps(TaskSourceFilter filter, const TaskItem& task) {
    switch (filter) {
    case TaskSourceFilter::all: return true;
    case TaskSourceFilter::local: return task.source.kind() == TaskSource::Kind::local;
    case TaskSourceFilter::linear: return task.source.kind() == TaskSource::Kind::linear;
    case TaskSourceFilter::slack: return task.source.kind() == TaskSource::Kind::slack;
    case TaskSourceFilter::github: return task.source.kind() == TaskSource::Kind::github;
    }
    return true;
}

// The lists that show open tasks. They depend on the lingering completions and can be searched;
// the completed and trashed lists do neither.
bool isOpenList(SidebarItem list) {
    return list == SidebarItem::inbox || list == SidebarItem::someday || list == SidebarItem::linear;
}

}  // namespace

// Builds one list from scratch; tasks() caches the result. The inbox holds every open task, so
// tasks of the someday and linear lists appear there too.
QList<TaskItem> TaskStore::computeTasks(SidebarItem list) const {
    const auto isMember = [&](const TaskItem& task) {
        const bool live = !task.deletedAt;
        // A lingering task counts as open although it is completed, so for that time it is in the
        // inbox and in the completed list at once.
        const bool open = live && (!task.isCompleted || m_lingeringCompleted.contains(task.id));
        switch (list) {
        case SidebarItem::inbox: return open;
        case SidebarItem::someday: return open && task.isSomeday;
        case SidebarItem::linear: return open && task.isLinear();
        case SidebarItem::completed: return live && task.isCompleted;
        case SidebarItem::trashed: return !live;
        }
        return false;
    };
    // Counted first: the list is cached for as long as the tasks stay the
    // same, and grown by appending it would keep up to twice the room it needs.
    const QList<TaskItem> all = m_store.tasks();
    QList<TaskItem> out;
    out.reserve(std::count_if(all.cbegin(), all.cend(), isMember));
    for (const TaskItem& task : all)
        if (isMember(task)) out.append(task);
    switch (list) {
    case SidebarItem::completed: Orderings::sortCompletedTasks(out); break;
    case SidebarItem::trashed: Orderings::sortTrashedTasks(out); break;
    default: Orderings::sortOpenTasks(out, Calendar::current()); break;
    }
    return out;
}

QList<TaskItem> TaskStore::tasks(SidebarItem list) {
    // The open lists also show what was completed a moment ago.
    const Stamp stamp{m_store.tasksVersion(), isOpenList(list) ? m_lingeringCompleted : QSet<QUuid>()};
    auto cached = m_taskListCache.find(list);
    if (cached != m_taskListCache.end() && cached->stamp == stamp) return cached->tasks;
    CachedList fresh{stamp, computeTasks(list)};
    m_taskListCache.insert(list, fresh);
    return fresh.tasks;
}

// A task stays when its title or its notes contain the query, ignoring case. A query of blanks
// alone counts as no search.
QList<TaskItem> TaskStore::searchedTasks(SidebarItem list) {
    QList<TaskItem> all = tasks(list);
    const QString query = trimmedOfSpaces(m_searchQuery);
    // The completed and trashed lists are never narrowed.
    if (query.isEmpty() || !isOpenList(list)) return all;
    // The list is a copy of the cached one, so narrowing it leaves the cache whole.
    all.removeIf([&](const TaskItem& t) {
        return !t.title.contains(query, Qt::CaseInsensitive) && !t.notes.contains(query, Qt::CaseInsensitive);
    });
    return all;
}

QList<TaskItem> TaskStore::applyingSourceFilter(const QList<TaskItem>& tasks) const {
    if (m_sourceFilter == TaskSourceFilter::all) return tasks;
    QList<TaskItem> out;
    for (const TaskItem& task : tasks)
        if (keeps(m_sourceFilter, task)) out.append(task);
    return out;
}

void TaskStore::setSearchQuery(const QString& query) {
    // Stored as typed; blanks around it are dropped only when searchedTasks reads it.
    notifying::assign(*this, m_searchQuery, query, &TaskStore::searchQueryChanged);
}

void TaskStore::setSourceFilter(TaskSourceFilter filter) {
    notifying::assign(*this, m_sourceFilter, filter, &TaskStore::sourceFilterChanged);
}

// Covers all stored tasks, trashed ones included, in the form applyOrder accepts.
QHash<QUuid, double> TaskStore::taskOrderSnapshot() const {
    QHash<QUuid, double> order;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& task : allTasks) order.insert(task.id, task.sortOrder);
    return order;
}

// Example with A, B, C: dropping A on C gives B, C, A, and dropping C on A gives C, A, B. Nothing
// happens if either task is not in the searched list.
void TaskStore::move(const TaskItem& task, const TaskItem& target, SidebarItem list, bool changeDay) {
    if (task.id == target.id) return;
    // The search narrows what is reordered; the source filter does not.
    QList<TaskItem> working = searchedTasks(list);
    const auto position = [&working](const QUuid& id) {
        for (qsizetype i = 0; i < working.size(); ++i)
            if (working.at(i).id == id) return i;
        return qsizetype(-1);
    };
    const qsizetype from = position(task.id);
    const qsizetype to = position(target.id);
    if (from < 0 || to < 0) return;
    // Dragged down it lands after the target, dragged up before it.
    working.move(from, to);

    // The working list was fixed before this, so a changed day cannot disturb the numbers given
    // below. applyOrder reads the tasks afresh and so keeps the new day.
    if (changeDay) takeDay(task, target);

    // The reordered tasks are numbered 0, 1, 2 …; the others keep their numbers.
    QHash<QUuid, double> numbers;
    for (qsizetype i = 0; i < working.size(); ++i) numbers.insert(working.at(i).id, double(i));
    applyOrder(numbers);
}

// Gives the dragged task the day of the target it was dropped on. An overdue target passes on no
// day, and two tasks on the same day, or both without one, leave the time as it is.
void TaskStore::takeDay(const TaskItem& task, const TaskItem& target) {
    if (task.id == target.id) return;
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.now();
    const std::optional<TaskItem> stored = this->task(task.id);
    if (stored && !target.isOverdue(now, calendar.timeZone())) {
        const auto dayOf = [&](const std::optional<QDateTime>& t) {
            return t ? std::optional(calendar.startOfDay(*t)) : std::nullopt;
        };
        const std::optional<QDateTime> targetDay = dayOf(target.scheduledStart);
        const std::optional<QDateTime> ownDay = dayOf(stored->scheduledStart);
        if (targetDay != ownDay) {
            if (!targetDay) {
                // The target has no day, so the task loses its own.
                change(task.id, [](TaskItem& t) { t.scheduledStart.reset(); });
            } else if (!ownDay) {
                // Placed as schedule() would place it, but it keeps the place it
                // was dropped at: schedule() would number it by its time of day.
                if (ports::FreeSlots* finder = m_store.ports().freeSlots) {
                    // The task's own id is passed along so that the search does not count the task
                    // as an obstacle to itself. Without a finder the task stays unscheduled.
                    const QDateTime slot = finder->nextFreeSlot(*targetDay, int(stored->durationMinutes), stored->id);
                    change(task.id, [&](TaskItem& t) {
                        t.scheduledStart = slot;
                        t.isSomeday = false;
                    });
                }
            } else {
                // The same time of day on the target's day.
                const QTime wall = calendar.wallTime(*stored->scheduledStart);
                const QDateTime moved =
                    calendar.date(calendar.day(*targetDay),
                                  QTime(wall.isValid() ? wall.hour() : 9, wall.isValid() ? wall.minute() : 0));
                change(task.id, [&](TaskItem& t) {
                    t.scheduledStart = moved.isValid() ? std::optional(moved) : std::nullopt;
                    t.isSomeday = false;
                });
            }
        }
    }
}

// Sets the sort numbers of the tasks named in the hash and leaves the others alone.
void TaskStore::applyOrder(const QHash<QUuid, double>& order) {
    QList<TaskItem> tasks = m_store.tasks();
    const QDateTime stamp = m_store.clock().now();
    bool changed = false;
    for (TaskItem& t : tasks) {
        const auto number = order.constFind(t.id);
        // Tasks that already have their number are skipped, so updatedAt moves only for real
        // changes and the store is written once or not at all.
        if (number == order.cend() || t.sortOrder == *number) continue;
        t.sortOrder = *number;
        t.updatedAt = stamp;
        changed = true;
    }
    if (changed) m_store.setTasks(tasks);
}

// Picks from the inbox list, in its order, so a task completed a moment ago still counts while it
// lingers. A task that meets several conditions is added once.
QList<TaskItem> TaskStore::dueToday() {
    const Calendar calendar = Calendar::current();
    const QDateTime now = m_store.now();
    const QDateTime today = calendar.startOfDay(now);
    QList<TaskItem> due;
    for (const TaskItem& task : tasks(SidebarItem::inbox)) {
        const bool overdue = task.isOverdue(now, calendar.timeZone());
        const bool scheduledToday = task.scheduledStart && calendar.isSameDay(*task.scheduledStart, today);
        const std::optional<QDateTime> deadline = task.deadline();
        if (overdue || scheduledToday || (deadline && *deadline == today)) due.append(task);
    }
    return due;
}

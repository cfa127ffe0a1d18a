#pragma once

// The Tasks page's plain rules: its tabs and the store lists they stand for,
// the dated sections of each tab with the counts on the tab bar, the texts of
// the empty state, the trash banner and link, and what a task dropped on a tab
// does. Every function reads only its arguments, so the page recomputes them
// whenever the store or the clock moves.

#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class Calendar;

namespace tasks {

// The page's tabs, left to right; Trash is reached from Done and has no button.
enum class TasksTab { today = 0, upcoming = 1, someday = 2, done = 3, trash = 4 };

constexpr TasksTab kAllTabs[] = {TasksTab::today, TasksTab::upcoming, TasksTab::someday, TasksTab::done,
                                 TasksTab::trash};

// The case of a raw value 0…4; none for any other.
std::optional<TasksTab> tabFromRaw(int raw);
// "Today", "Upcoming", "Someday", "Done", "Trash".
QString tabTitle(TasksTab tab);
// The tab that shows a sidebar list: Someday, Done or Trash for theirs; the
// open lists (or none) keep Upcoming when that is the tab kept, else Today.
TasksTab tabFrom(std::optional<SidebarItem> item, TasksTab keeping);
// The sidebar list the tab stands for (Today and Upcoming: the inbox). It is
// also the list a row of the tab is reordered in.
SidebarItem sidebarItem(TasksTab tab);
// Where the add field of the tab puts new tasks; none on Done and Trash.
std::optional<SidebarItem> addList(TasksTab tab);

// One dated section of a tab.
struct TaskGroup {
    QString key;
    QString title;   // empty for Someday and Trash: no heading
    QString detail;  // empty unless the section has one
    QList<TaskItem> rows;
    bool operator==(const TaskGroup&) const = default;
};

// What the sections are made of: the inbox and the trash as the search
// narrows them, and the completed list (never narrowed).
struct GroupLists {
    QList<TaskItem> inbox;
    QList<TaskItem> completed;
    QList<TaskItem> trashed;
};

// The sections of a tab in display order, none of them empty. `now` is the
// store's clock; the calendar gives the week's first day and the time zone;
// the locale writes the "EEE d" details.
QList<TaskGroup> groups(TasksTab tab, const GroupLists& lists, const QDateTime& now, const Calendar& calendar,
                        const QLocale& locale);

// The open rows of Today's "overdue" and "today" sections.
int todayCount(const QList<TaskGroup>& today);
// Every row of Upcoming, completed or not.
int upcomingCount(const QList<TaskGroup>& upcoming);
// The first tab, in tab order, whose sections hold the task; none when no tab does.
std::optional<TasksTab> tabHolding(const QUuid& id, const QList<QList<TaskGroup>>& byTab);
bool holds(const QList<TaskGroup>& groups, const QUuid& id);

// ---- texts --------------------------------------------------------------------------------------

struct EmptyTexts {
    QString title;
    QString text;
    bool operator==(const EmptyTexts&) const = default;
};
// The empty state of a tab; any search text (spaces too, as typed) asks for "No matches".
EmptyTexts emptyTexts(TasksTab tab, const QString& searchQuery);
// "Permanently delete 3 tasks?"
QString emptyTrashTitle(qsizetype trashed);
// "Trash · 3"
QString trashLinkText(qsizetype trashed);

// ---- drops on a tab -----------------------------------------------------------------------------

// What a task dropped on a tab's button does to it.
enum class TabDrop {
    none,       // Upcoming: refused, nothing changes
    bookToday,  // the next free slot from now, for the task's own length
    someday,    // set aside without a date
    complete,   // ticked off with an undo, unless already done
    trash,      // deleted with an undo
};
TabDrop tabDrop(TasksTab tab);
// Whether the tab shows itself as a drop target while a task is over it.
inline bool takesDrops(TasksTab tab) { return tab != TasksTab::upcoming; }

}  // namespace tasks

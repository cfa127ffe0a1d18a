/*
 * Sorts the store's task lists into each tab's titled sections and derives counts, texts and drop
 * actions from the tab and those sections. groups() works out the day and week boundaries from
 * `now`, sends the inbox through bucket() once for Today and Upcoming, and passes the results
 * through add(), which leaves out empty sections. The order of the add() calls is the display
 * order. The counting and lookup functions work on the finished sections, and todayCount relies on
 * the section keys that groups() writes.
 */
#include "Views/Main/TaskListView/TasksRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tasks {

std::optional<TasksTab> tabFromRaw(int raw) {
    // The range check comes before the cast, so an outside number never becomes a TasksTab; the
    // limit 4 has to move with the enum.
    if (raw < 0 || raw > 4) return std::nullopt;
    return TasksTab(raw);
}

QString tabTitle(TasksTab tab) {
    switch (tab) {
    case TasksTab::today: return u"Today"_s;
    case TasksTab::upcoming: return u"Upcoming"_s;
    case TasksTab::someday: return u"Someday"_s;
    case TasksTab::done: return u"Done"_s;
    case TasksTab::trash: return u"Trash"_s;
    }
    return {};
}

TasksTab tabFrom(std::optional<SidebarItem> item, TasksTab keeping) {
    if (item == SidebarItem::someday) return TasksTab::someday;
    if (item == SidebarItem::completed) return TasksTab::done;
    if (item == SidebarItem::trashed) return TasksTab::trash;
    // The inbox stands for two tabs, so the tab being kept settles which one: inbox while on
    // Upcoming stays Upcoming, inbox while on Done gives Today.
    return keeping == TasksTab::upcoming ? TasksTab::upcoming : TasksTab::today;
}

// Passing the result to tabFrom, with the same tab as the one to keep, gives that tab back.
// TasksPageModel depends on this to avoid bouncing between tab and sidebar.
SidebarItem sidebarItem(TasksTab tab) {
    switch (tab) {
    case TasksTab::today:
    case TasksTab::upcoming: return SidebarItem::inbox;
    case TasksTab::someday: return SidebarItem::someday;
    case TasksTab::done: return SidebarItem::completed;
    case TasksTab::trash: return SidebarItem::trashed;
    }
    return SidebarItem::inbox;
}

std::optional<SidebarItem> addList(TasksTab tab) {
    switch (tab) {
    case TasksTab::today:
    case TasksTab::upcoming: return SidebarItem::inbox;
    case TasksTab::someday: return SidebarItem::someday;
    case TasksTab::done:
    case TasksTab::trash: return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// One inbox pass sorted by date, each list in inbox order. `seen` holds the id of every inbox
// task, the skipped Someday ones too, so that Today can tell which completed tasks are already
// listed.
struct Buckets {
    QList<TaskItem> overdue, today, week, nextWeek, later, undated;
    QSet<QUuid> seen;
};

// Today and Upcoming share one pass over the inbox. Days are told apart by
// their boundaries, worked out once: a time zone lookup per task would cost
// more than the rest of the pass.
Buckets bucket(const QList<TaskItem>& inbox, const QDateTime& todayStart, const QDateTime& tomorrowStart,
               const QDateTime& weekEnd, const QDateTime& nextWeekEnd) {
    Buckets b;
    b.seen.reserve(inbox.size());
    for (const TaskItem& task : inbox) {
        b.seen.insert(task.id);
        // Open Someday tasks belong to their own tab. A completed one still in the inbox goes on
        // and is placed by its dates.
        if (task.isSomeday && !task.isCompleted) continue;
        const std::optional<QDateTime> deadline = task.deadline();
        if (!task.isCompleted) {
            // Either date before today is enough: a task booked for tomorrow but due yesterday is
            // overdue. The limit is the start of the day, so a 09:00 booking is not overdue at
            // 15:00. Completed tasks skip this test.
            const bool overdue =
                (deadline && *deadline < todayStart) || (task.scheduledStart && *task.scheduledStart < todayStart);
            if (overdue) {
                b.overdue.append(task);
                continue;
            }
        }
        const std::optional<QDateTime>& key = task.scheduledStart ? task.scheduledStart : deadline;
        // The booking outranks the deadline as key. Each test has only an upper bound, so they
        // must run from the nearest boundary to the furthest. A completed task dated last week
        // passes the first one and lands on Today. On the week's last day tomorrowStart equals
        // weekEnd, which leaves "This week" empty.
        if (!key) b.undated.append(task);
        else if (*key < tomorrowStart) b.today.append(task);
        // Due today but booked later: it stays on Today.
        else if (deadline && *deadline >= todayStart && *deadline < tomorrowStart) b.today.append(task);
        else if (*key < weekEnd) b.week.append(task);
        else if (*key < nextWeekEnd) b.nextWeek.append(task);
        else b.later.append(task);
    }
    return b;
}

void add(QList<TaskGroup>& out, const QString& key, const QString& title, const QString& detail, QList<TaskItem> rows) {
    // This keeps the promise that no section is empty, so callers can add without checking.
    if (rows.isEmpty()) return;
    out.append({key, title, detail, std::move(rows)});
}

}  // namespace

QList<TaskGroup> groups(TasksTab tab, const GroupLists& lists, const QDateTime& now, const Calendar& calendar,
                        const QLocale& locale) {
    const QDateTime todayStart = calendar.startOfDay(now);
    const QString todayDetail = Fmt::DateFormatter(u"EEE d").string(todayStart, locale, calendar.timeZone());
    QList<TaskGroup> out;

    switch (tab) {
    case TasksTab::today:
    case TasksTab::upcoming: {
        const QDateTime weekStart = calendar.startOfWeek(todayStart);
        // Without a valid week start, the week becomes seven times 86400 seconds counted from
        // today.
        const QDateTime weekEnd = weekStart.isValid() ? calendar.addingDays(7, weekStart) : todayStart.addSecs(604800);
        const QDateTime nextWeekEnd = calendar.addingDays(7, weekEnd);
        const QDateTime tomorrowStart = calendar.addingDays(1, todayStart);
        // An invalid nextWeekEnd falls back to weekEnd, so "Next week" stays empty and everything
        // beyond this week goes to "Later".
        Buckets b = bucket(lists.inbox, todayStart, tomorrowStart.isValid() ? tomorrowStart : todayStart.addSecs(86400),
                           weekEnd, nextWeekEnd.isValid() ? nextWeekEnd : weekEnd);
        // Upcoming shows only these two buckets; the others are Today's, so a dated inbox task
        // never appears on both tabs.
        if (tab == TasksTab::upcoming) {
            add(out, u"next-week"_s, u"Next week"_s, {}, std::move(b.nextWeek));
            add(out, u"later"_s, u"Later"_s, {}, std::move(b.later));
            break;
        }
        // What was ticked off today and no longer lingers in the inbox, earliest first.
        QList<TaskItem> finished;
        // The `seen` test keeps a task that is in both lists from getting two rows. The
        // completedAt test also matters to the sort below, which dereferences it without checking.
        for (const TaskItem& task : lists.completed)
            if (!b.seen.contains(task.id) && task.completedAt && calendar.isSameDay(*task.completedAt, todayStart))
                finished.append(task);
        std::stable_sort(finished.begin(), finished.end(),
                         [](const TaskItem& a, const TaskItem& c) { return *a.completedAt < *c.completedAt; });
        add(out, u"overdue"_s, u"Overdue"_s, {}, std::move(b.overdue));
        // Inbox rows come first, then the finished ones, so the section still appears when only
        // finished tasks are left.
        add(out, u"today"_s, u"Today"_s, todayDetail, b.today + finished);
        add(out, u"week"_s, u"This week"_s, {}, std::move(b.week));
        add(out, u"undated"_s, u"No date"_s, u"not planned yet"_s, std::move(b.undated));
        break;
    }
    case TasksTab::someday: {
        QList<TaskItem> rows;
        // The exact condition bucket() skips on, so the two must change together or a task would
        // show twice or nowhere.
        for (const TaskItem& task : lists.inbox)
            if (task.isSomeday && !task.isCompleted) rows.append(task);
        add(out, u"someday"_s, {}, {}, std::move(rows));
        break;
    }
    case TasksTab::done: {
        // Yesterday is reckoned from the store's clock, as today is.
        const QDateTime yesterday = calendar.addingDays(-1, todayStart);
        QList<TaskItem> today, before, earlier;
        // Rows keep the completed list's order. Seen on a Wednesday, a task finished on Tuesday
        // goes under "Yesterday" and one from Monday under "Earlier", as does one with no
        // completion time.
        for (const TaskItem& task : lists.completed) {
            if (task.completedAt && calendar.isSameDay(*task.completedAt, todayStart)) today.append(task);
            else if (task.completedAt && calendar.isSameDay(*task.completedAt, yesterday)) before.append(task);
            else earlier.append(task);
        }
        add(out, u"done-today"_s, u"Today"_s, todayDetail, std::move(today));
        add(out, u"done-yesterday"_s, u"Yesterday"_s, {}, std::move(before));
        add(out, u"done-earlier"_s, u"Earlier"_s, {}, std::move(earlier));
        break;
    }
    case TasksTab::trash: add(out, u"trash"_s, {}, {}, lists.trashed); break;
    }
    return out;
}

int todayCount(const QList<TaskGroup>& today) {
    int count = 0;
    for (const TaskGroup& group : today) {
        // Matches the keys written in groups(); renaming one there without changing it here would
        // drop its tasks from the count. Two overdue rows and three of today, one of them ticked
        // off, give 4.
        if (group.key != u"overdue"_s && group.key != u"today"_s) continue;
        for (const TaskItem& task : group.rows)
            if (!task.isCompleted) ++count;
    }
    return count;
}

int upcomingCount(const QList<TaskGroup>& upcoming) {
    int count = 0;
    for (const TaskGroup& group : upcoming) count += int(group.rows.size());
    return count;
}

bool holds(const QList<TaskGroup>& groups, const QUuid& id) {
    for (const TaskGroup& group : groups)
        for (const TaskItem& task : group.rows)
            if (task.id == id) return true;
    return false;
}

std::optional<TasksTab> tabHolding(const QUuid& id, const QList<QList<TaskGroup>>& byTab) {
    // Position in byTab is read as tab order, so the lists must follow kAllTabs. A shorter list is
    // fine, and entries past the fifth are ignored.
    for (qsizetype i = 0; i < byTab.size() && i < qsizetype(std::size(kAllTabs)); ++i)
        if (holds(byTab.at(i), id)) return kAllTabs[i];
    return std::nullopt;
}

EmptyTexts emptyTexts(TasksTab tab, const QString& searchQuery) {
    // The search is tested before the tab, so its text replaces the tab's own.
    if (!searchQuery.isEmpty()) return {u"No matches"_s, u"Nothing here matches \u201C"_s + searchQuery + u"\u201D."_s};
    switch (tab) {
    case TasksTab::today:
        return {u"A clear day"_s, u"Add a task below, or let Plenwick bring them in from Slack, Linear and GitHub."_s};
    case TasksTab::upcoming: return {u"Nothing further out"_s, u"Tasks booked or due after this week land here."_s};
    case TasksTab::someday:
        return {u"Nothing set aside"_s, u"Drop a task on Someday to set it aside without a date."_s};
    case TasksTab::done: return {u"Nothing done yet"_s, u"Tick a task off and it lands here."_s};
    case TasksTab::trash: return {u"Trash is empty"_s, u"Deleted tasks wait here for 30 days."_s};
    }
    return {};
}

QString emptyTrashTitle(qsizetype trashed) {
    // Only exactly 1 drops the "s"; zero reads "0 tasks?".
    return u"Permanently delete "_s + QString::number(trashed) + u" task"_s + (trashed == 1 ? QString() : u"s"_s) +
           u'?';
}

QString trashLinkText(qsizetype trashed) { return u"Trash \u00B7 "_s + QString::number(trashed); }

// Must agree with takesDrops: Upcoming is the one tab that maps to none, and the one refused
// there.
TabDrop tabDrop(TasksTab tab) {
    switch (tab) {
    case TasksTab::today: return TabDrop::bookToday;
    case TasksTab::upcoming: return TabDrop::none;
    case TasksTab::someday: return TabDrop::someday;
    case TasksTab::done: return TabDrop::complete;
    case TasksTab::trash: return TabDrop::trash;
    }
    return TabDrop::none;
}

}  // namespace tasks

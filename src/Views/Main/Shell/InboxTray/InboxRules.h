#pragma once

// The inbox tray's plain rules: which tasks wait for a time and in what order,
// the source filters with their chips and empty titles, the request "Place
// all" sends, and the texts of one row (its second line, the slot offer, the
// drag card) with its menu. Every function reads only its arguments.

#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Calendar;

namespace inbox {

// The chips, left to right; raw values "all", "linear", "github", "slack", "fireflies", "mine".
enum class InboxFilter { all, linear, github, slack, fireflies, mine };

constexpr InboxFilter kAllFilters[] = {InboxFilter::all,   InboxFilter::linear,    InboxFilter::github,
                                       InboxFilter::slack, InboxFilter::fireflies, InboxFilter::mine};

// The user defaults key of the chosen filter, and its value when nothing was chosen.
inline constexpr auto kFilterKey = "shell.inbox.filter";

QString rawValue(InboxFilter filter);
// The case of exactly this raw value; none for any other text.
std::optional<InboxFilter> filterFromRaw(const QString& raw);
// A stored value that names no case reads as "all".
inline InboxFilter selectedFilter(const QString& raw) { return filterFromRaw(raw).value_or(InboxFilter::all); }
// "All", "Linear", "GitHub", "Slack", "Calls", "Mine".
QString title(InboxFilter filter);
bool matches(InboxFilter filter, const TaskItem& task);

// The open tasks of the inbox list without a time, in its order: Linear tasks
// by due date first, then the others by their manual order.
QList<TaskItem> items(const QList<TaskItem>& inboxList);
QList<TaskItem> shown(const QList<TaskItem>& items, InboxFilter filter);
// "All", the selected filter and every filter that keeps a task, in chip order.
QList<InboxFilter> visibleFilters(const QList<TaskItem>& items, InboxFilter selected);
// "Nothing waiting for a time." or "Nothing from Slack waiting."
QString emptyTitle(InboxFilter filter);
// The chat request for the first twelve tasks, one "- title (45m)" line each.
QString planText(const QList<TaskItem>& shown);
inline constexpr int kPlanLimit = 12;

// ---- a row ---------------------------------------------------------------------------------------

// "today", "yesterday", "tomorrow", the weekday within a week, else "Mar 12".
QString relativeDay(const QDateTime& date, const QDateTime& now, const Calendar& calendar);
// The second line: "Slack · #general", "Linear · due tomorrow", "GitHub · app#42",
// "Fireflies · <call>", "Yours · added Monday".
QString toScheduleDetail(const TaskItem& task, const QDateTime& now, const Calendar& calendar);
// "3:30" today, "Thu 9:00" within six days, else "Mar 12 9:00"; never an AM/PM marker.
QString slotLabel(const QDateTime& slot, const QDateTime& now, const Calendar& calendar);
// The icon of the row's source mark.
QString sourceIcon(const TaskItem& task);
// The drag card's second line: "Linear · 30m", "Yours · 1h 30m".
QString ghostLine(const TaskItem& task);

// One entry of the row's menus: an action, or a divider when `action` is empty.
struct MenuEntry {
    QString action;  // "complete", "scheduleNext", "schedule", "someday", "skip", "openLinear",
                     // "openGitHub", "openSlack", "reveal", "delete"
    QString title;
    QString help;
    bool destructive = false;
    bool operator==(const MenuEntry&) const = default;
};
QList<MenuEntry> menu(const TaskItem& task);
// Its open actions are named as the task row's (taskrow::link gives their links).
// The lengths the duration menu offers, in minutes.
inline constexpr int kDurations[] = {15, 30, 45, 60, 90, 120};

}  // namespace inbox

#pragma once

// The plain rules of one row of the Tasks page and of the pieces beside it:
// the due text, the completion time and the estimate, the schedule chip, the
// source caption with its tooltip, the context menu by the task's state and
// source, the Slack message card's context line, the assistant suggestions'
// two lines and the scroll thumb's geometry. Texts use fixed patterns in the
// current locale and the calendar's zone.

#include "Models/PlenwickAction.h"
#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class Calendar;

namespace taskrow {

struct DueText {
    QString text;
    bool urgent = false;
    bool operator==(const DueText&) const = default;
};
// A deadline (Linear's due date) wins over the planned start; a completed task
// shows when it was ticked off, "Done " first where `showsDone`.
DueText dueText(const TaskItem& task, bool showsDone, const QDateTime& now, const Calendar& calendar);
// "3:05" on the day of `now`, else "Mar 7".
QString doneWhen(const QDateTime& date, const QDateTime& now, const Calendar& calendar);
// "1h", "2h" for whole hours, else the minutes: "45m", "90m", "0m".
QString estimate(qint64 minutes);
// The scheduled chip: "Tue 3:30".
QString chipText(const QDateTime& start, const Calendar& calendar);

// The caption naming where a task came from.
struct SourceLabel {
    QString icon;
    QString text;
    QString help;
    bool operator==(const SourceLabel&) const = default;
};
SourceLabel sourceLabel(const TaskItem& task);

// One entry of a row's context menu.
struct MenuEntry {
    enum class Kind { item, divider, durations };
    Kind kind = Kind::item;
    // What choosing it does: "complete", "schedule", "scheduleToday", "unschedule",
    // "someday", "unplan", "openLinear", "openGitHub", "openFireflies", "openSlack",
    // "copySlackLink", "rename", "delete", "restore", "deleteForever".
    QString action;
    QString title;
    bool destructive = false;
    bool operator==(const MenuEntry&) const = default;
};
// The live menu, or the trash menu for a task in the trash.
QList<MenuEntry> menu(const TaskItem& task);
// The six lengths of the Duration sub-menu, in minutes.
inline constexpr int kDurations[] = {15, 30, 45, 60, 90, 120};
// The web link a menu action opens or copies; none when the task has no such link.
std::optional<QUrl> link(const TaskItem& task, const QString& action);

// ---- the Slack message card ------------------------------------------------------------------------

// The whole seconds of a Slack time stamp ("1736850000.000100"); none when it is no number.
std::optional<QDateTime> slackSentAt(const QString& messageTs);
// The workspace a message came through: its team name, else its user name.
QString slackWorkspace(const QList<SlackConnection>& connections, const QString& connectionID);
// Channel, workspace and time, the missing ones left out, joined by " · ".
QString slackContext(const SlackRef& ref, const QList<SlackConnection>& connections);

// ---- the assistant's suggestions ---------------------------------------------------------------------

// The payload's title, else the summary.
QString suggestionTitle(const PlenwickAction& action);
// The detail, else the summary when the title came from the payload and differs; else empty.
QString suggestionOrigin(const PlenwickAction& action);

// ---- drawn marks ------------------------------------------------------------------------------------

// The row check's mark (TaskCheckMark) in `rect`: on a grid of the smaller
// side / 24 from the top-left corner, (4, 12) to (9, 17) to (20, 6).
QList<QPointF> checkMark(const QRectF& rect);
// The empty illustration's tick (CheckStroke) across the whole of `rect`.
QList<QPointF> illustrationTick(const QRectF& rect);

// ---- the scroll thumb --------------------------------------------------------------------------------

// Where the thumb sits in a view `width` × `height` for content `content` tall
// scrolled to `offset` with `visible` of it on show; none when it draws nothing.
std::optional<QRectF> thumb(double width, double height, double offset, double content, double visible);

}  // namespace taskrow

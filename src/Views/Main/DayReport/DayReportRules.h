#pragma once

// The day report of a morning or end-of-day notice, without a view: the
// day's lists, the statistics strip and the blocks of rows with their texts.
// The morning plan counts the meetings and the tasks booked, due and overdue;
// the evening review what was finished, the meetings attended by the moment
// of the notice and the booked tasks still open. Every kind but the morning
// one gets the evening review.

#include "Models/CalendarEvent.h"
#include "Models/Notice.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"

#include <QList>
#include <QString>

namespace dayreport {

struct Lists {
    // The day's timed events in the user's own calendars, declined ones left out.
    QList<CalendarEvent> meetings;
    // Open tasks scheduled on the day, by scheduled start.
    QList<TaskItem> booked;
    // Open Linear tasks due that day and not scheduled.
    QList<TaskItem> due;
    // Open tasks whose deadline or scheduled start lies before the day.
    QList<TaskItem> overdue;
    // Tasks completed that day, earliest first.
    QList<TaskItem> finished;
    // Meetings that had ended by the notice's moment.
    QList<CalendarEvent> attended;
};

// `myTimedEvents`: the store's timed events of the user's own calendars on the notice's day.
Lists lists(const Notice& notice, const QList<CalendarEvent>& myTimedEvents, const QList<TaskItem>& tasks,
            const Calendar& calendar);

// Whole minutes of a meeting, cut toward zero.
int meetingMinutes(const CalendarEvent& event);
// The sum of each meeting's whole minutes.
int totalMinutes(const QList<CalendarEvent>& events);

bool isMorning(const Notice& notice);

struct Stat {
    QString value;
    QString label;

    bool operator==(const Stat&) const = default;
};
QList<Stat> stats(const Notice& notice, const Lists& lists);

enum class Tint { secondary, tertiary, danger, ok };

struct Row {
    // The event's key or the task's id: a meeting row selects the event, a task row reveals the task.
    QString key;
    bool isEvent = false;
    // The leading icon (a Lucide name), or empty with a colour dot instead.
    QString icon;
    // The icon drawn filled (a check in a disc).
    bool filledIcon = false;
    Tint tint = Tint::secondary;
    QString title;
    // Empty: no second line.
    QString detail;
    // The trailing icon, or empty.
    QString trailing;

    bool operator==(const Row&) const = default;
};

struct Block {
    QString title;
    int count = 0;
    // Shown instead of the rows while the count is 0.
    QString empty;
    Tint tint = Tint::tertiary;
    QList<Row> rows;

    bool operator==(const Block&) const = default;
};
QList<Block> blocks(const Notice& notice, const Lists& lists);

// The header's icon for a notice's kind.
QString kindIcon(Notice::Kind kind);

}  // namespace dayreport

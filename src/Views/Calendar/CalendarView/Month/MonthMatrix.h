#pragma once

// The month layout's rules: the six weeks of a month page, the weekday header,
// the order of a day cell's items and how many it shows, the day label, and
// where a task dropped on a day lands.

#include "Models/CalendarEvent.h"
#include "Models/MeetingProvider.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace month {

// The grid's days: 42 from the start of the week holding the 1st of `anchor`'s
// month; without the calendar's weekend days when they are hidden.
QList<QDateTime> gridDays(const QDateTime& anchor, const Calendar& calendar, bool hideWeekends);

// Weekday names (short, or `format`) from the calendar's first weekday; weekend
// names left out when weekends are hidden.
QStringList weekdaySymbols(const Calendar& calendar, const QLocale& locale, bool hideWeekends,
                           QLocale::FormatType format = QLocale::ShortFormat);

// Columns of the grid: 7, or 5 with weekends hidden.
inline int columnCount(bool hideWeekends) { return hideWeekends ? 5 : 7; }

// One item of a day cell: an event or a scheduled task.
struct Item {
    std::optional<CalendarEvent> event;
    std::optional<TaskItem> task;

    // "e:<event id>" or "t:<task id>".
    QString id() const;
    // The event's start, the task's scheduled start (the distant past without one).
    QDateTime start() const;
    bool isAllDay() const { return event && event->isAllDay; }
};

// The day's events, then its tasks; all-day events first, then by start, ties
// in that gathering order.
QList<Item> cellItems(const QList<CalendarEvent>& events, const QList<TaskItem>& tasks);

// How many rows a cell shows and how many the overflow button stands for: all
// of four or fewer; three and a button for five or more. A cell with room for
// fewer rows (`fits`, the button counting as one) shows what its room holds.
struct Cut {
    int shown = 0;
    int overflow = 0;
    bool operator==(const Cut&) const = default;
};
Cut cut(qsizetype total, int fits = 4);
// How many rows (a day's item or the overflow button) a cell this tall has
// room for below its day number.
int rowsFitting(double cellHeight);
// The day popover's count of the day's items: "1 item", "8 items".
QString itemCount(qsizetype total);
// A day cell as a screen reader says it: the day and how much it holds
// ("Tuesday, March 3, 2 events, 1 task"; "…, no events" for an empty day).
QString spokenCell(const QString& day, const QList<Item>& items);

// "Mar 1" on the first of a month, else the day number.
QString dayLabel(const QDateTime& day, const Calendar& calendar, const QLocale& locale);

// Where a task dropped on `cellDay` lands: its own time of day (seconds
// dropped), or 09:00 when it has none; a time the clocks skip becomes the next
// existing one, a repeated time its first occurrence.
QDateTime dropTime(const QDateTime& cellDay, const std::optional<QDateTime>& scheduledStart, const Calendar& calendar);

// The time at the end of a timed event's row in `day`'s cell, "h:mm": its
// start on the day it begins, "until " and its end on the day an event begun
// earlier ends ("until 2:00"), "all day" on a day it runs through.
QString rowTime(const CalendarEvent& event, const QDateTime& day, const Calendar& calendar);
// The time line of an event's row in `day`'s popover: "All day" for an
// all-day event; for a timed one its range ("9:30 AM – 10 AM") on the day it
// begins, "Until 2 AM" on the day an event begun earlier ends, "All day" on a
// day it runs through.
QString popoverTime(const CalendarEvent& event, const QDateTime& day, const Calendar& calendar);

// The word beside a join button: "Meet", "Zoom", "Teams", "Webex", "Join" for
// another host, nothing for a link without a host.
QString joinWord(MeetingProvider provider);

// A task's short reference at its source: the Linear identifier, "repo#42" for
// GitHub, nothing for Slack and local tasks.
QString sourceReference(const TaskItem& task);

}  // namespace month

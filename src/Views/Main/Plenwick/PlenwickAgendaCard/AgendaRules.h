#pragma once

// What a day agenda card in the assistant's reply lists: the day's own timed
// meetings and scheduled tasks by start, the all-day events, the count of
// meetings, the day's name and each line's length and detail.

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

namespace agenda {

// One line of the timed list: a meeting or a scheduled task.
struct Row {
    std::variant<CalendarEvent, TaskItem> payload;
    // "e:" and the event's id, or "t:" and the task's id.
    QString id;
    // The event's start; the task's scheduled start, or the far future without one.
    QDateTime start;

    const CalendarEvent* event() const { return std::get_if<CalendarEvent>(&payload); }
    const TaskItem* task() const { return std::get_if<TaskItem>(&payload); }
};

// Declined or cancelled events are left out.
bool isListed(const CalendarEvent& event);
// The meetings (the user's own timed events of the day) and then the open
// scheduled tasks, sorted by start; equal starts keep that order.
QList<Row> timed(const QList<CalendarEvent>& myTimedEvents, const QList<TaskItem>& scheduledTasks);
// The day's all-day events that are listed, in the store's order.
QList<CalendarEvent> allDay(const QList<CalendarEvent>& dayEvents);
int meetingCount(const QList<Row>& rows);

// "No meetings", "1 meeting", "3 meetings".
QString countText(int meetings);
// "Today", "Tomorrow", "Yesterday", else the full weekday name.
QString dayLabel(const QDateTime& day, const QDateTime& now, const QTimeZone& zone, const QLocale& locale);
// The date beside the label: "Tue, Jan 14".
QString dateText(const QDateTime& day, const QTimeZone& zone, const QLocale& locale);
// The line under an empty timed list.
QString emptyLine(bool hasAllDay);
// "1 task waiting in your Inbox", "3 tasks waiting in your Inbox".
QString inboxLine(int waiting);

// A line's length in minutes, never negative: an event's span, a task's duration.
int lineMinutes(const Row& row);
// The two short lines before an event's title on `day`: its start ("h:mm a")
// over its length (`below` absent); for an event begun on an earlier day,
// "Until" over its end on the day it ends, "All day" alone on a day it runs
// through.
struct EventTimes {
    QString time;
    std::optional<QString> below;
    bool operator==(const EventTimes&) const = default;
};
EventTimes eventTimes(const CalendarEvent& event, const QDateTime& day, const QTimeZone& zone, const QLocale& locale);
// An event's detail: its place as written, or the video service of its link
// named by the link's host ("Google Meet", "Zoom", "Teams", else "Video
// call"); empty with neither.
QString place(const CalendarEvent& event);

}  // namespace agenda

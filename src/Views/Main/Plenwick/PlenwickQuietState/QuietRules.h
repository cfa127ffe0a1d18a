#pragma once

// The quiet moves the assistant offers when nothing needs the user, worked out
// here from the calendar and the tasks: hold the day's longest free stretch for
// focus, prepare for the next meeting with a guest, tidy the tasks untouched
// for two weeks. Plus the compact span text of a stretch.

#include "Models/CalendarEvent.h"
#include "Models/PlenwickBrief.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <utility>

namespace quiet {

// "9 – 10:30 AM", "11:30 AM – 1 PM": the end always with its day period, the
// start only when the two lie in different halves of the day; the minutes
// left out on the hour.
QString span(const QDateTime& start, const QDateTime& end, const QTimeZone& zone, const QLocale& locale);

// The next quarter hour from `now` (now itself on a quarter), seconds dropped.
QDateTime floorOf(const QDateTime& now, const QTimeZone& zone);
// The longest focus or free segment of at least an hour once clipped to the
// floor; of equal ones the first.
std::optional<std::pair<QDateTime, QDateTime>> longestStretch(const QList<PlenwickBrief::Segment>& segments,
                                                              const QDateTime& floor);
// The first of today's agenda that starts after `now`, is not declined and has
// a guest who is neither the user nor a room.
std::optional<CalendarEvent> nextToPrep(const QList<CalendarEvent>& agenda, const QDateTime& now);
// Open tasks, not in the trash, not for some day, not on the calendar, last
// changed more than 14 days before `now`, in stored order.
QList<TaskItem> staleTasks(const QList<TaskItem>& tasks, const QDateTime& now);
// "Linear · " when every stale task comes from one tool, else empty.
QString sourceLabel(const QList<TaskItem>& stale);

struct Move {
    enum class Kind { hold, prep, tidy };
    Kind kind = Kind::hold;
    QString id;
    QString icon;
    QString title;
    QString detail;
    // What a hold or prep move sends the assistant; empty for tidy.
    QString ask;
};

struct Inputs {
    QDateTime now;
    QList<PlenwickBrief::Segment> segments;
    QList<CalendarEvent> agenda;
    QList<TaskItem> tasks;
    QTimeZone zone;
    QLocale locale;
    std::function<QString(const CalendarEvent&)> displayTitle;
};
// At most one of each, in the order hold, prep, tidy.
QList<Move> moves(const Inputs& in);

}  // namespace quiet

#pragma once

// The event composer's rules that need no store: which calendar a draft names
// and its colour, the writable calendars grouped by account (the quick-create
// card's menu groups them the same way), the footer's summary line, and the
// when card's texts, time lists and picks.

#include "Models/GCalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Calendar;

namespace composer {

// ---- calendars ---------------------------------------------------------------------------------

// The colour of a draft without a calendar.
inline constexpr auto kDefaultCalendarColor = "#7A7AE8";

// The first calendar whose key is exactly `key`, writable or not.
std::optional<GCalendar> calendar(const QList<GCalendar>& calendars, const QString& key);
// The calendar's display colour as hex: an older Google colour in its current
// form; the default colour without a calendar.
QString calendarColor(const std::optional<GCalendar>& calendar);

struct CalendarGroup {
    QString account;
    QList<GCalendar> calendars;
    bool operator==(const CalendarGroup&) const = default;
};
// The calendars by account, accounts in the order of their first calendar,
// each group's calendars in the order given.
QList<CalendarGroup> groupedCalendars(const QList<GCalendar>& writable);

// "Choose a calendar" without one.
QString calendarName(const std::optional<GCalendar>& calendar);
// The account under the calendar's name: with two or more accounts, when the
// name is not the account's address; empty otherwise.
QString accountLine(const std::optional<GCalendar>& calendar, qsizetype accountCount);
// The video row's second line.
QString meetHint(bool addMeet);

// ---- the footer ---------------------------------------------------------------------------------

// "30 min · 2 guests · Meet": the length, the guests, and the video call when
// one is asked for and the calendar offers one.
QString summary(qint64 durationMinutes, qsizetype guests, bool addMeet, const std::optional<QString>& meetingName);
QString createLabel(qsizetype guests);
// The store's error line, when it is a failed create's.
std::optional<QString> createError(const std::optional<QString>& lastError);

// ---- the text fields ----------------------------------------------------------------------------

// A field's scroll along one axis that keeps the caret (from `caretStart`,
// `caretLength` long) in view: unchanged while it shows, else just enough to
// bring it in; never past the text's ends.
double caretScroll(double offset, double viewport, double caretStart, double caretLength, double content);

// ---- the when card ------------------------------------------------------------------------------

// The preset lengths, in minutes.
QList<int> durationPresets();
// 15m, 45m, 1h, 1h 15m, 1½h, 12h.
QString shortDuration(qint64 minutes);
// "Today", "Tomorrow", or the abbreviated weekday, month and day ("Fri, Mar 6").
QString dayLabel(const QDateTime& day, const QDateTime& now, const Calendar& calendar);
// The chips' and lists' time of day: "9:30 am".
QString timeText(const QDateTime& time);

struct TimeOption {
    QDateTime date;
    std::optional<QString> note;
    bool operator==(const TimeOption&) const = default;
};
// The quarter hours on the clock of `start`'s day, none with a note: 96 on an
// ordinary day, both passes of an hour the clocks go back over, none of one
// they skip.
QList<TimeOption> startOptions(const QDateTime& start, const Calendar& calendar);
// 48 ends, 15 minutes to 12 hours after the start, each noted with the length it gives.
QList<TimeOption> endOptions(const QDateTime& start);
// A row's or a chip's time, "9:30 am"; one the clocks show twice that night
// names its zone, "1:30 am PST".
QString optionText(const QDateTime& time, const Calendar& calendar);
// A row is marked when it lies less than 30 seconds from the chosen time.
bool marked(const QDateTime& option, const QDateTime& selected);
// The row a list opens on: the nearest to `selected`, the earlier of two as
// near; -1 for no rows.
int nearestOption(const QList<TimeOption>& options, const QDateTime& selected);

// The start after picking a day: that day at the current start's time of day
// (the next existing time in a gap, the first of two); the day itself when the
// calendar has no such time.
QDateTime pickedDay(const QDateTime& day, const QDateTime& start, const Calendar& calendar);
// The length after picking an end: the whole minutes from the start, at least 5.
qint64 durationTo(const QDateTime& start, const QDateTime& end);

}  // namespace composer

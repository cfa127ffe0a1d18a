#pragma once

// Which days an event covers, and how it sits on one of them.
//
// An all-day event is a run of dates, not two instants: in memory its start
// and end are the midnights that begin its first day and the day after its
// last, in the zone it was laid out in. When the zone changes, or the event is
// read back in another one, it is laid out again on the same dates.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

struct CalendarEvent;
class Calendar;

namespace eventdays {

// The dates of an all-day event: its first day and the day after its last.
struct Dates {
    QDate first;
    QDate end;
    bool operator==(const Dates&) const = default;
};

// The dates an all-day event covers as `laidOutIn` reads its start and end:
// every day it touches, at least one. Absent for a timed event or bad times.
std::optional<Dates> dates(const CalendarEvent& event, const Calendar& laidOutIn);
// Sets the start and end to the midnights that begin `dates` in `calendar`;
// a date the calendar cannot place leaves its time as it was.
void layOut(CalendarEvent& event, const Dates& dates, const Calendar& calendar);
// An all-day event laid out in `from` laid out on the same dates in `to`;
// returns whether its times changed. A timed event is left as it is.
bool carry(CalendarEvent& event, const Calendar& from, const Calendar& to);
// The midnight of `calendar` nearest to `t` (the later one at a tie): where an
// all-day time laid out in a zone not known any more most likely began.
QDateTime nearestMidnight(const QDateTime& t, const Calendar& calendar);

// How an event listed on a day sits on it: it begins that day, or began on an
// earlier day and ends on this one, or began earlier and runs on past it.
enum class OnDay { begins, ends, covers };
OnDay onDay(const QDateTime& start, const QDateTime& end, const QDateTime& day, const Calendar& calendar);

// The time a day's list gives an event: `startText` on the day it begins,
// "until " and `endText` on the day it ends after beginning earlier, "all day"
// on a day it runs through; with a capital first letter when `sentence` is set.
QString timeOnDay(OnDay part, const QString& startText, const QString& endText, bool sentence = false);

}  // namespace eventdays

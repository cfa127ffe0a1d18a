#pragma once

// Meeting starts that suit everyone, worked out on this machine from busy
// times alone: quarter hours between 09:00 and 18:00 on weekdays, the ones on
// the wanted day nearest the wanted time first, then a few on the days after.

#include "Services/Providers/CalendarWriter.h"

#include <QDateTime>
#include <QList>

class Calendar;

namespace SlotFinder {

// Up to `limit` starts for a meeting of `duration` seconds that overlaps none of
// `busy` (touching is fine), from `from` on, on the days whose midnight lies
// before `to`: first up to three on the day of `near`, nearest to it and at
// least 30 minutes (or the meeting's length) apart, then later days' starts in
// time order, an hour (or the length) apart. A start within a minute of `near`
// is never offered. Weekends and clock changes follow the user's current
// calendar, read once per call. A negative duration counts as 0, a negative
// limit as 0.
QList<QDateTime> suggest(const QList<calendarwriter::BusyInterval>& busy, double duration, const QDateTime& near,
                         const QDateTime& from, const QDateTime& to, int limit);
// The same in a given calendar.
QList<QDateTime> suggest(const QList<calendarwriter::BusyInterval>& busy, double duration, const QDateTime& near,
                         const QDateTime& from, const QDateTime& to, int limit, const Calendar& calendar);

}  // namespace SlotFinder

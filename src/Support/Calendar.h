#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

#include <optional>

// Gregorian calendar arithmetic in one time zone with one first weekday and
// one set of working weekdays (the other days are the weekend).
//
// Wall-clock times are turned into instants with the zone's own rules: a time
// that a daylight-saving gap skips becomes the next existing time (02:30 on a
// spring-forward day is 03:00), and a time that occurs twice is its first
// occurrence. Every instant returned is in UTC.
class Calendar {
public:
    // Without weekdays given, Monday to Friday are the working days.
    Calendar(QTimeZone timeZone, Qt::DayOfWeek firstWeekday, const QList<Qt::DayOfWeek>& weekdays = {});

    // The user's current calendar: the system time zone as it is at this call
    // (TZ changes and those systemZoneChanged() reports are seen at once, any
    // other change of the machine's zone within a second), the working
    // weekdays of the default locale, and
    // the desktop's first weekday (its LC_TIME settings) unless the program
    // chose a default locale of its own, whose first weekday then counts.
    // Each call copies the kept calendar: hold one for a batch of calls (a
    // layout pass) rather than asking per call.
    static Calendar current();
    // The machine's zone changed: every thread's next current() reads it again.
    static void systemZoneChanged();

    // The day a "yyyy-MM-dd" text names (month and day may have one digit);
    // absent for any other text, a time part included, or a day that does not exist.
    static std::optional<QDate> parseDay(QStringView text);

    // The first weekday that the C library's LC_TIME values give: week-1stday,
    // a day as yyyymmdd that is weekday 1, and first_weekday (1...7) counted
    // from it. Absent for values that name no day.
    static std::optional<Qt::DayOfWeek> firstWeekday(int week1stDay, int firstWeekday);
    // The first weekday of an LC_TIME locale ("" for the one the environment
    // names); absent when the C library has no such locale.
    static std::optional<Qt::DayOfWeek> localeFirstWeekday(const char* localeName);

    const QTimeZone& timeZone() const { return m_zone; }
    Qt::DayOfWeek firstWeekday() const { return m_firstWeekday; }

    // The calendar day of an instant.
    QDate day(const QDateTime& t) const;
    // The wall-clock time of an instant (milliseconds kept).
    QTime wallTime(const QDateTime& t) const;
    bool isSameDay(const QDateTime& a, const QDateTime& b) const;
    // A day that is not one of the calendar's working weekdays.
    bool isWeekend(QDate day) const;
    bool isWeekend(const QDateTime& t) const { return isWeekend(day(t)); }

    // The first instant of a day (midnight, or the first existing time when
    // midnight falls in a gap). Invalid for an invalid date.
    QDateTime startOfDay(QDate day) const;
    QDateTime startOfDay(const QDateTime& t) const;
    // The instant of a wall-clock time on a day, by the rules above.
    QDateTime date(QDate day, QTime wallTime) const;
    // The same wall-clock time n days later (earlier for negative n).
    QDateTime addingDays(int n, const QDateTime& t) const;

    // Midnight of the first day of t's week, as the first weekday defines it.
    QDateTime startOfWeek(const QDateTime& t) const;
    // Midnight of the first day of t's month.
    QDateTime startOfMonth(const QDateTime& t) const;
    // Midnight of the next day: the exclusive end of t's day.
    QDateTime endOfDay(const QDateTime& t) const;
    // The wall-clock minute m (0...1439) of the day of `day`; 1440 or more is
    // the end of the day, a negative minute the start.
    QDateTime dateAtMinute(int minute, const QDateTime& day) const;
    // dateAtMinute(minute, t), but reached from t on the instant where that
    // stays on t's day and reads that minute: in an hour the clocks go back
    // over, the minute of t's own pass rather than the first.
    QDateTime dateAtMinuteNear(int minute, const QDateTime& t) const;
    // hour × 60 + minute of t's wall clock; seconds are dropped.
    int minutesSinceMidnight(const QDateTime& t) const;
    // Where t sits on the wall clock of `day`, in minutes with seconds as a
    // fraction: 0 at or before the day's start, 1440 on any later day.
    double wallMinutes(const QDateTime& t, const QDateTime& day) const;
    // `count` consecutive days from `first`, each at first's time of day.
    QList<QDateTime> days(const QDateTime& first, int count) const;
    // t's wall-clock time occurs twice on its day: it falls in the hour (or
    // half hour) the clocks go back over. Its twin is the other instant the
    // wall clock reads the same.
    bool isRepeated(const QDateTime& t) const { return twin(t).has_value(); }
    std::optional<QDateTime> twin(const QDateTime& t) const;

private:
    // Wall-clock fields of an instant, held as a UTC QDateTime.
    QDateTime wall(const QDateTime& t) const;

    QTimeZone m_zone;
    Qt::DayOfWeek m_firstWeekday;
    // Bit n set: weekday n (1 = Monday … 7 = Sunday) is a working day.
    quint8 m_weekdays = 0;
};

// One day of a calendar for many instants: its bounds, the wall-clock minutes
// of instants on it exactly as Calendar::wallMinutes gives them, and the real
// time elapsed on it. A day with no zone transition in it (nearly all) reads
// them off its start without a zone look-up per instant; on such a day the
// elapsed minutes and the wall-clock minutes are one.
class CalendarDay {
public:
    CalendarDay(const Calendar& calendar, const QDateTime& day);

    // The day's first instant and the next day's (both invalid for an invalid day).
    const QDateTime& start() const { return m_start; }
    const QDateTime& end() const { return m_end; }
    // Whether t falls on the day.
    bool contains(const QDateTime& t) const;
    // Calendar::wallMinutes(t, day).
    double wallMinutes(const QDateTime& t) const;
    // No zone transition between its start, at 00:00 on the wall, and its end.
    bool even() const { return m_even; }
    // How long the day lasts, in minutes: 1440, or 1380 and 1500 on the days
    // the clocks go forward and back (1440 past the last day Qt can name).
    double lengthMinutes() const { return m_lengthMinutes; }
    // Real minutes from the day's start to t, seconds kept as a fraction and
    // milliseconds dropped: 0 at or before the start, the length at or after the end.
    double elapsedMinutes(const QDateTime& t) const;
    // The instant that many real minutes after the start: the start below 0,
    // the end at the length or more.
    QDateTime afterMinutes(double minutes) const;

private:
    Calendar m_calendar;
    QDateTime m_start;
    QDateTime m_end;
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    double m_lengthMinutes = 1440;
    // No transition between the start (at 00:00 on the wall) and the end.
    bool m_even = false;
};

// t rounded to the nearest multiple of `step` minutes of its day (halves round
// up) in the current calendar; rounding past 23:59 gives the next midnight.
// In an hour the clocks go back over, the multiple is the one of the hour's
// pass that t is in, never an hour before or after it.
QDateTime snapped(const QDateTime& t, int toMinutes);

#pragma once

// The vertical axis of one day column: real time elapsed from the day's first
// instant, each hour of it `hourHeight` points tall. The day the clocks go
// forward is 23 hours tall and the day they go back 25, so every item is as
// tall as it lasts and the hour the clocks skip is not drawn; on any other day
// elapsed time and the wall clock are one, and so is the axis.
//
// Everything in a column that turns a time into a position or back (cards,
// clicks, sweeps, drags and drops, resizes, the now line, the prompt's marker,
// the assistant's ghosts, the drop preview, scrolling to a time) goes through
// one of these.

#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace gridgeo {

// A line of the column on an hour of its wall clock.
struct HourMark {
    // Real minutes from the day's start.
    double minute = 0;
    // The wall clock's hour there, 0...23.
    int hour = 0;
    // The clocks show this hour twice on the day.
    bool repeated = false;
    bool operator==(const HourMark&) const = default;
};

// A change of the clocks within the day.
struct ClockChange {
    // Real minutes from the day's start.
    double minute = 0;
    // How far the clocks move: positive forward, negative back.
    int shiftMinutes = 0;
    bool operator==(const ClockChange&) const = default;
};

class DayAxis {
public:
    DayAxis(const Calendar& calendar, const QDateTime& day, double hourHeight);

    const Calendar& calendar() const { return m_calendar; }
    const CalendarDay& day() const { return m_day; }
    double hourHeight() const { return m_hourHeight; }

    // Minutes the day lasts, and the column's height.
    double lengthMinutes() const { return m_day.lengthMinutes(); }
    double height() const { return yOfMinute(lengthMinutes()); }
    // The last quarter hour a slot can start at: 1425 (23:45) on most days.
    int lastStartMinute() const;

    // Real minutes from the day's start to t, within 0 and the day's length.
    double minutes(const QDateTime& t) const { return m_day.elapsedMinutes(t); }
    double y(const QDateTime& t) const { return yOfMinute(minutes(t)); }
    double yOfMinute(double minute) const { return minute / 60 * m_hourHeight; }
    // The instant `minute` real minutes after the day's start (the day's end at
    // its length or more).
    QDateTime at(double minute) const { return m_day.afterMinutes(minute); }
    // The quarter hour under y: its whole minutes cut to a multiple of 15,
    // within 0 and lastStartMinute().
    int snappedMinute(double y) const;

    // The wall clock's hours as they occur on the day, in order: 24 of them on
    // most days, 23 on the day the clocks go forward (1 AM, then 3 AM) and 25
    // on the day they go back (2 AM twice).
    QList<HourMark> hours() const;
    // The changes of the clocks within the day (none on most days).
    QList<ClockChange> changes() const;

private:
    Calendar m_calendar;
    CalendarDay m_day;
    double m_hourHeight;
};

// A label of the hour gutter, straddling its hour's line at y: the hour's text
// and, on an hour the clocks show twice, the zone's name for this one ("CEST"
// then "CET"), else empty.
struct GutterLabel {
    double y = 0;
    int hour = 0;
    QString text;
    QString zone;
    bool operator==(const GutterLabel&) const = default;
};
// The gutter beside one day's column (day view): the day's own hours as they
// occur. The first line, the day's start, has no text.
QList<GutterLabel> gutterLabels(const DayAxis& axis);
// The gutter beside several days: an ordinary day's 24 hours.
QList<GutterLabel> ordinaryGutterLabels(double hourHeight);

// The text of a change in a column whose gutter shows an ordinary day's hours:
// "Clocks go back 1 hour", "Clocks go forward 30 minutes".
QString clockChangeText(const ClockChange& change);

// The content row (an hour of the column's height) a time sits in, counted on
// its own day's axis: the wall clock's hour on most days.
int rowOf(const DayAxis& axis, const QDateTime& t);

}  // namespace gridgeo

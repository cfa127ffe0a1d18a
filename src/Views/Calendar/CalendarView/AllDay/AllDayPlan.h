#pragma once

// The all-day lane's rules: which all-day events say somebody is away, what a
// day shows in the compact mode (two items at most), the lane's height in each
// mode and the texts of its gutter.

#include "Models/AllDayRowMode.h"
#include "Models/CalendarEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace allday {

// The title names an absence: "ooo", "pto", "paid time off", "out of office",
// "vacation", "holiday", "on leave" or "time off" anywhere in it, ignoring case.
bool isOutOfOffice(const QString& title);

// A day's all-day events: those that say somebody is away, and the others,
// both in the day's order.
struct Split {
    QList<CalendarEvent> ooo;
    QList<CalendarEvent> normal;
};
// Timed events are left out.
Split split(const QList<CalendarEvent>& dayEvents);

// What a compact day shows: up to two chips, or one chip and the away group,
// or the group alone, or one chip and a pill counting the rest.
struct CompactPlan {
    QList<CalendarEvent> chips;
    bool showsOut = false;
    int more = 0;
};
CompactPlan compactPlan(const Split& day);

// The lane's height in points: 60 compact, the content's height between 60 and
// 196 expanded, 26 hidden.
double laneHeight(AllDayRowMode mode, double contentHeight);

// "+2 more"
QString moreLabel(int more);
// The hidden lane's button: "Show all-day events", or "Show 3 all-day events".
QString showTooltip(int total);

// Names one appearance of an event for its details popover: the prefix and the
// day as seconds since 1 January 2001 UTC, shortest decimal form with at least
// one digit after the point ("allday-758505600.0"); 0.0 without a day.
QString anchor(const QString& prefix, const std::optional<QDateTime>& day);

}  // namespace allday

/*
 * Keeps an all-day event on the same dates when it moves from one Calendar to another, and tells
 * how an event falls on a given day. For the move, carry reads the dates in the old calendar
 * through dates, then has layOut write the new calendar's day starts into the event. The functions
 * hold no state; only layOut and carry change the event they are given.
 */
#include "Models/EventDays.h"

#include "Models/CalendarEvent.h"
#include "Support/Calendar.h"

using namespace Qt::StringLiterals;

namespace eventdays {

std::optional<Dates> dates(const CalendarEvent& event, const Calendar& laidOutIn) {
    if (!event.isAllDay || !event.start.isValid() || !event.end.isValid()) return std::nullopt;
    const QDate first = laidOutIn.day(event.start);
    // The end is exclusive: the last day touched is the one just before it.
    const QDate last = event.end > event.start ? laidOutIn.day(event.end.addMSecs(-1)) : first;
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    // From 3 May 00:00 to 5 May 00:00 the last day is 4 May, and the run is returned as 3 May to 5
    // May, its end exclusive again. The maximum guarantees at least one day.
    return Dates{first, std::max(last, first).addDays(1)};
}

void layOut(CalendarEvent& event, const Dates& dates, const Calendar& calendar) {
    // Each end is replaced only if the calendar gives a valid time for it; otherwise the old value
    // stays.
    if (const QDateTime start = calendar.startOfDay(dates.first); start.isValid()) event.start = start;
    if (const QDateTime end = calendar.startOfDay(dates.end); end.isValid()) event.end = end;
}

bool carry(CalendarEvent& event, const Calendar& from, const Calendar& to) {
    const std::optional<Dates> run = dates(event, from);
    if (!run) return false;
    // Copied before layOut overwrites them, so that the result tells whether the event really
    // changed.
    const QDateTime start = event.start;
    const QDateTime end = event.end;
    layOut(event, *run, to);
    return event.start != start || event.end != end;
}

QDateTime nearestMidnight(const QDateTime& t, const Calendar& calendar) {
    if (!t.isValid()) return t;
    const QDateTime before = calendar.startOfDay(t);
    const QDateTime after = calendar.endOfDay(t);
    if (!before.isValid() || !after.isValid() || after == t) return before.isValid() ? before : t;
    // The comparison is strict, so a time exactly half way goes to the later midnight.
    return before.msecsTo(t) < t.msecsTo(after) ? before : after;
}

// An event from 1 May 22:00 to 3 May 10:00 begins on 1 May, covers 2 May and ends on 3 May. A
// missing start counts as beginning, a missing end as ending.
OnDay onDay(const QDateTime& start, const QDateTime& end, const QDateTime& day, const Calendar& calendar) {
    const QDateTime dayStart = calendar.startOfDay(day);
    if (!dayStart.isValid() || !start.isValid() || start >= dayStart) return OnDay::begins;
    return end.isValid() && end > calendar.endOfDay(dayStart) ? OnDay::covers : OnDay::ends;
}

QString timeOnDay(OnDay part, const QString& startText, const QString& endText, bool sentence) {
    QString text;
    switch (part) {
    case OnDay::begins: return startText;
    case OnDay::ends: text = u"until "_s + endText; break;
    case OnDay::covers: text = u"all day"_s; break;
    }
    // The text cannot be empty here, as the `begins` case has already returned; "until 10:00"
    // becomes "Until 10:00".
    if (sentence) text[0] = text[0].toUpper();
    return text;
}

}  // namespace eventdays

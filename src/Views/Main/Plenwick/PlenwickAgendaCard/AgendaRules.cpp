/*
 * Holds the agenda card's rules as free functions without shared state: which events and tasks
 * become rows, in what order, and the words shown for them. timed builds the rows that
 * meetingCount and lineMinutes read, while allDay filters its events separately by the same
 * isListed test. Functions that deal with days or clock times take the zone from the caller, so
 * one instant can fall on different days for different zones.
 */
#include "Views/Main/Plenwick/PlenwickAgendaCard/AgendaRules.h"

#include "Models/EventDays.h"
#include "Models/MeetingProvider.h"
#include "Models/QmlValue.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace agenda {

bool isListed(const CalendarEvent& event) {
    // An event without a response stays listed; only an explicit "declined" drops it.
    if (event.myResponse && *event.myResponse == "declined"_L1) return false;
    return event.status != "cancelled"_L1;
}

QList<Row> timed(const QList<CalendarEvent>& myTimedEvents, const QList<TaskItem>& scheduledTasks) {
    QList<Row> rows;
    // All-day events are not filtered out here, so the caller has to pass timed ones only. The
    // "e:" and "t:" prefixes keep an event and a task with the same id apart.
    for (const CalendarEvent& e : myTimedEvents)
        if (isListed(e)) rows.append({e, u"e:"_s + e.id, e.start});
    static const QDateTime farFuture = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 4);
    // A task without a scheduled start gets the far future, which sorts it to the end.
    for (const TaskItem& t : scheduledTasks)
        if (!t.isCompleted) rows.append({t, u"t:"_s + qmlvalue::id(t.id), t.scheduledStart.value_or(farFuture)});
    // Stable, so at equal starts events stay ahead of tasks and each group keeps its given order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
    return rows;
}

QList<CalendarEvent> allDay(const QList<CalendarEvent>& dayEvents) {
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : dayEvents)
        if (e.isAllDay && isListed(e)) out.append(e);
    return out;
}

int meetingCount(const QList<Row>& rows) {
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const Row& r) { return r.event() != nullptr; }));
}

QString countText(int meetings) {
    if (meetings == 0) return u"No meetings"_s;
    return QString::number(meetings) + (meetings == 1 ? u" meeting"_s : u" meetings"_s);
}

QString dayLabel(const QDateTime& day, const QDateTime& now, const QTimeZone& zone, const QLocale& locale) {
    const Calendar calendar(zone, Qt::Monday);
    // Counts calendar days, not elapsed hours: from 23:30 to 00:10 is 40 minutes, yet gives 1 and
    // "Tomorrow".
    const qint64 offset = calendar.day(now).daysTo(calendar.day(day));
    if (offset == 0) return u"Today"_s;
    if (offset == 1) return u"Tomorrow"_s;
    if (offset == -1) return u"Yesterday"_s;
    static const Fmt::DateFormatter weekday(u"EEEE");
    return weekday.string(day, locale, zone);
}

QString dateText(const QDateTime& day, const QTimeZone& zone, const QLocale& locale) {
    static const Fmt::DateFormatter date(u"EEE, MMM d");
    return date.string(day, locale, zone);
}

QString emptyLine(bool hasAllDay) {
    return hasAllDay ? u"No meetings \u2014 just the all-day items above."_s
                     : u"Nothing booked \u2014 the whole day is open."_s;
}

QString inboxLine(int waiting) {
    return QString::number(waiting) + (waiting == 1 ? u" task"_s : u" tasks"_s) + u" waiting in your Inbox"_s;
}

int lineMinutes(const Row& row) {
    // Whole minutes, rounded down: 90 seconds give 1, and an end before the start gives 0.
    if (const CalendarEvent* e = row.event()) return int(std::max<qint64>(0, e->start.secsTo(e->end) / 60));
    return std::max(0, int(row.task()->durationMinutes));
}

EventTimes eventTimes(const CalendarEvent& event, const QDateTime& day, const QTimeZone& zone, const QLocale& locale) {
    const QString end = Fmt::time().string(event.end, locale, zone);
    // The day test uses the same zone as the printed times, so the two can't disagree about
    // midnight.
    switch (eventdays::onDay(event.start, event.end, day, Calendar(zone, Qt::Monday))) {
    case eventdays::OnDay::begins: return {Fmt::time().string(event.start, locale, zone), std::nullopt};
    case eventdays::OnDay::ends: return {u"Until"_s, end};
    // The second part is an empty string here but nullopt for an event that begins, so a caller
    // can tell them apart.
    case eventdays::OnDay::covers: return {u"All day"_s, QString()};
    }
    return {};
}

QString place(const CalendarEvent& event) {
    const QString where = event.location ? event.location->trimmed() : QString();
    const bool whereIsLink = where.startsWith(u"http"_s, Qt::CaseInsensitive);
    // Written places win over links: " Room 4 " gives "Room 4" even when the event has a meeting
    // URL.
    if (!where.isEmpty() && !whereIsLink) return where;
    QUrl link;
    // A link typed as the location is used before the event's own meeting URL.
    if (whereIsLink) link = QUrl(where);
    else if (event.meetingURL) link = event.meetingURL->url();
    if (link.isEmpty()) return {};
    switch (meetingProviderForURL(std::optional(link))) {
    case MeetingProvider::googleMeet: return u"Google Meet"_s;
    case MeetingProvider::zoom: return u"Zoom"_s;
    case MeetingProvider::teams: return u"Teams"_s;
    // A link with any other provider still gets a general label; only a missing link gives an
    // empty place.
    default: return u"Video call"_s;
    }
}

}  // namespace agenda

/*
 * Works out what a month page shows from the calendar, items and sizes passed in, and keeps no
 * state between calls. gridDays() and weekdaySymbols() leave out weekend days by the same calendar
 * test, so cells and headings line up. cellItems() merges and orders a day's items, and
 * rowsFitting() yields a row count of the kind cut() divides between items and the overflow
 * button. The time texts leave it to eventdays to judge how an event lies on the day.
 */
#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"

#include "Models/EventDays.h"
#include "Models/QmlValue.h"
#include "Support/Fmt.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace month {

QList<QDateTime> gridDays(const QDateTime& anchor, const Calendar& calendar, bool hideWeekends) {
    const QDateTime start = calendar.startOfWeek(calendar.startOfMonth(anchor));
    QList<QDateTime> days;
    const QDate first = calendar.day(start);
    for (int i = 0; i < 42; ++i) {
        // Steps by calendar date, not by 24 hours, so a day on which the clocks change cannot
        // shift the later ones. With weeks from Monday, March 2026 (the 1st is a Sunday) runs from
        // February 23 to April 5.
        const QDate day = first.addDays(i);
        if (hideWeekends && calendar.isWeekend(day)) continue;
        days.append(calendar.startOfDay(day));
    }
    return days;
}

QStringList weekdaySymbols(const Calendar& calendar, const QLocale& locale, bool hideWeekends,
                           QLocale::FormatType format) {
    QStringList names;
    // Any week will do to tell weekend days: only the weekday matters.
    const QDate monday(2024, 1, 1);
    for (int k = 0; k < 7; ++k) {
        // Wraps within 1 to 7: a first weekday of 7 gives 7, 1, 2 and so on up to 6.
        const int weekday = (int(calendar.firstWeekday()) - 1 + k) % 7 + 1;  // 1 = Monday … 7 = Sunday
        if (hideWeekends && calendar.isWeekend(monday.addDays(weekday - 1))) continue;
        names.append(locale.standaloneDayName(weekday, format));
    }
    return names;
}

// The prefix keeps an event and a task with equal ids apart; an item holding neither has an empty
// id.
QString Item::id() const {
    if (event) return u"e:"_s + event->id;
    if (task) return u"t:"_s + qmlvalue::id(task->id);
    return {};
}

QDateTime Item::start() const {
    if (event) return event->start;
    if (task && task->scheduledStart) return *task->scheduledStart;
    // Year 1 sorts a task without a start after the all-day events but ahead of the timed items.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QList<Item> cellItems(const QList<CalendarEvent>& events, const QList<TaskItem>& tasks) {
    QList<Item> items;
    items.reserve(events.size() + tasks.size());
    for (const CalendarEvent& event : events) items.append({event, std::nullopt});
    for (const TaskItem& task : tasks) items.append({std::nullopt, task});
    // Must stay a stable sort: events were appended first, so an event and a task both starting at
    // 9:00 keep the event on top.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.isAllDay() != b.isAllDay()) return a.isAllDay();
        return a.start() < b.start();
    });
    return items;
}

// The button takes a row of its own once items overflow. Six items with room for four give 3 shown
// and 3 behind the button; with room for one, 0 shown and 6 behind it. A `fits` of 0 or less
// counts as 1.
Cut cut(qsizetype total, int fits) {
    const int limit = std::clamp(fits, 1, 4);
    if (total <= limit) return {int(total), 0};
    return {limit - 1, int(total - (limit - 1))};
}

int rowsFitting(double cellHeight) {
    // The day number's header, then rows of one line and their spacing.
    constexpr double kHeader = 30;
    constexpr double kRowPitch = 23;
    // A height of 100 leaves 70 below the header, which is 3 whole rows. A cell too low for even
    // one still reports 1.
    return std::max(1, int(std::floor((cellHeight - kHeader) / kRowPitch)));
}

QString itemCount(qsizetype total) { return QString::number(total) + (total == 1 ? u" item"_s : u" items"_s); }

QString spokenCell(const QString& day, const QList<Item>& items) {
    const auto events =
        std::count_if(items.begin(), items.end(), [](const Item& item) { return item.event.has_value(); });
    const auto tasks =
        std::count_if(items.begin(), items.end(), [](const Item& item) { return item.task.has_value(); });
    QStringList parts{day};
    // "no events" is said only when there are no tasks either; a day with two tasks alone reads
    // just "2 tasks" after its name.
    if (events > 0 || tasks == 0)
        parts << (events == 0 ? u"no events"_s : QString::number(events) + (events == 1 ? u" event"_s : u" events"_s));
    if (tasks > 0) parts << QString::number(tasks) + (tasks == 1 ? u" task"_s : u" tasks"_s);
    return parts.join(u", "_s);
}

QString dayLabel(const QDateTime& day, const Calendar& calendar, const QLocale& locale) {
    const QDate date = calendar.day(day);
    if (date.day() == 1) return locale.monthName(date.month(), QLocale::ShortFormat) + u' ' + QString::number(1);
    return QString::number(date.day());
}

QDateTime dropTime(const QDateTime& cellDay, const std::optional<QDateTime>& scheduledStart, const Calendar& calendar) {
    QTime time(9, 0);
    // A missing or invalid start keeps the 09:00 default; a start at 14:45:30 lands at 14:45.
    if (scheduledStart && scheduledStart->isValid()) {
        const QTime own = calendar.wallTime(*scheduledStart);
        time = QTime(own.hour(), own.minute());
    }
    return calendar.date(calendar.day(cellDay), time);
}

// Both clock times are formatted up front in the calendar's time zone; timeOnDay() gets them with
// the event's position on the day.
QString rowTime(const CalendarEvent& event, const QDateTime& day, const Calendar& calendar) {
    const Fmt::DateFormatter& form = Fmt::shortTime();
    return eventdays::timeOnDay(eventdays::onDay(event.start, event.end, day, calendar),
                                form.string(event.start, Fmt::locale(), calendar.timeZone()),
                                form.string(event.end, Fmt::locale(), calendar.timeZone()));
}

QString popoverTime(const CalendarEvent& event, const QDateTime& day, const Calendar& calendar) {
    if (event.isAllDay) return u"All day"_s;
    const QLocale locale = Fmt::locale();
    const QString start = Fmt::clock(calendar.wallTime(event.start), locale);
    const QString end = Fmt::clock(calendar.wallTime(event.end), locale);
    // Unlike in rowTime(), the start text passed here is the whole range.
    return eventdays::timeOnDay(eventdays::onDay(event.start, event.end, day, calendar), start + u" \u2013 "_s + end,
                                end, true);
}

QString joinWord(MeetingProvider provider) {
    // Without a default case, a compiler's switch warning can point here when a provider is added;
    // the return after it covers values outside the named ones.
    switch (provider) {
    case MeetingProvider::googleMeet: return u"Meet"_s;
    case MeetingProvider::zoom: return u"Zoom"_s;
    case MeetingProvider::teams: return u"Teams"_s;
    case MeetingProvider::webex: return u"Webex"_s;
    case MeetingProvider::other: return u"Join"_s;
    case MeetingProvider::none: return {};
    }
    return {};
}

QString sourceReference(const TaskItem& task) {
    if (const LinearRef* linear = task.source.linearRef()) return linear->identifier;
    if (const GitHubRef* github = task.source.githubRef()) return GitHubRef::identifier(github->repo, github->number);
    return {};
}

}  // namespace month

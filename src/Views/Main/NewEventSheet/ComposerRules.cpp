/*
 * Works out what the event composer displays and what a pick leads to. The functions keep no
 * state: they take the draft's values and return new ones, leaving storage to the caller.
 * startOptions and endOptions build the time rows, optionText and marked serve a single row, and
 * nearestOption finds where the list opens; pickedDay and durationTo then turn a pick into a new
 * start or a length in minutes.
 */
#include "Views/Main/NewEventSheet/ComposerRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/Palettes.h"
#include "Views/Calendar/QuickCreate/QC.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace composer {

// ---- calendars ---------------------------------------------------------------------------------

std::optional<GCalendar> calendar(const QList<GCalendar>& calendars, const QString& key) {
    for (const GCalendar& c : calendars)
        if (c.key() == key) return c;
    return std::nullopt;
}

QString calendarColor(const std::optional<GCalendar>& calendar) {
    return kit::GoogleCalendarColors::current(calendar ? calendar->colorHex
                                                       : QString::fromLatin1(kDefaultCalendarColor));
}

QList<CalendarGroup> groupedCalendars(const QList<GCalendar>& writable) {
    QList<CalendarGroup> groups;
    for (const GCalendar& c : writable) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CalendarGroup& g) { return g.account == c.accountEmail; });
        // The input need not be sorted: calendars of accounts A, B, A give two groups, A with both
        // of its calendars and B with one.
        if (group == groups.end()) groups.append(CalendarGroup{c.accountEmail, {c}});
        else group->calendars.append(c);
    }
    return groups;
}

QString calendarName(const std::optional<GCalendar>& calendar) {
    return calendar ? calendar->summary : u"Choose a calendar"_s;
}

QString accountLine(const std::optional<GCalendar>& calendar, qsizetype accountCount) {
    if (!calendar || accountCount < 2 || calendar->summary == calendar->accountEmail) return QString();
    return calendar->accountEmail;
}

QString meetHint(bool addMeet) { return addMeet ? u"A link is added when you create it"_s : u"No video link"_s; }

// ---- the footer ---------------------------------------------------------------------------------

QString summary(qint64 durationMinutes, qsizetype guests, bool addMeet, const std::optional<QString>& meetingName) {
    QStringList parts{Fmt::duration(int(durationMinutes))};
    if (guests >= 1) parts << QString::number(guests) + u" guest"_s + (guests == 1 ? QString() : u"s"_s);
    if (addMeet && meetingName) {
        // Names that start with "Google" are cut to "Meet"; others only lose " meeting", so a name
        // without that word is shown whole.
        if (meetingName->startsWith(u"Google"_s)) parts << u"Meet"_s;
        else parts << QString(*meetingName).remove(u" meeting"_s);
    }
    return parts.join(u" \u00B7 "_s);
}

QString createLabel(qsizetype guests) { return guests == 0 ? u"Create"_s : u"Create & Send"_s; }

std::optional<QString> createError(const std::optional<QString>& lastError) {
    // Matched by the message's wording, so the store's text must keep this opening for a failed
    // create to be recognised.
    if (lastError && lastError->startsWith(u"Couldn't create event"_s)) return lastError;
    return std::nullopt;
}

// ---- the when card ------------------------------------------------------------------------------

QList<int> durationPresets() { return {15, 30, 45, 60, 90, 120}; }

QString shortDuration(qint64 minutes) {
    if (minutes <= 59) return QString::number(minutes) + u'm';
    const qint64 hours = minutes / 60;
    // 135 minutes are 2 hours with 15 left, "2h 15m"; 150 leave 30, "2½h"; 120 leave 0, "2h".
    const qint64 rest = minutes % 60;
    if (rest == 30) return QString::number(hours) + u"\u00BDh"_s;
    if (rest == 0) return QString::number(hours) + u'h';
    return QString::number(hours) + u"h "_s + QString::number(rest) + u'm';
}

QString dayLabel(const QDateTime& day, const QDateTime& now, const Calendar& calendar) {
    const QDate d = calendar.day(day);
    const QDate today = calendar.day(now);
    if (d == today) return u"Today"_s;
    if (d == today.addDays(1)) return u"Tomorrow"_s;
    return QC::dayFormat().string(day, Fmt::locale(), calendar.timeZone());
}

QString timeText(const QDateTime& time) { return Fmt::time().string(time).toLower(); }

QList<TimeOption> startOptions(const QDateTime& start, const Calendar& calendar) {
    // Quick create's list of the day's clock times, without the selection added:
    // a start off the grid marks no row.
    const QList<QDateTime> times = QC::listTimes(start, QDateTime(), std::nullopt, calendar);
    QList<TimeOption> options;
    options.reserve(times.size());
    for (const QDateTime& t : times) options.append(TimeOption{t, std::nullopt});
    return options;
}

QList<TimeOption> endOptions(const QDateTime& start) {
    QList<TimeOption> options;
    options.reserve(48);
    // Steps are elapsed time, so each note stays the true length even when the clocks change
    // within the list.
    for (int k = 1; k <= 48; ++k) options.append(TimeOption{start.addSecs(qint64(k) * 15 * 60), shortDuration(k * 15)});
    return options;
}

QString optionText(const QDateTime& time, const Calendar& calendar) {
    return timeText(time) + Fmt::zoneSuffix(time, calendar.timeZone());
}

bool marked(const QDateTime& option, const QDateTime& selected) {
    return std::llabs(option.msecsTo(selected)) < 30'000;
}

int nearestOption(const QList<TimeOption>& options, const QDateTime& selected) {
    int best = -1;
    qint64 bestDistance = 0;
    for (int i = 0; i < options.size(); ++i) {
        const qint64 distance = std::llabs(options.at(i).date.msecsTo(selected));
        // The strict comparison keeps the earlier row on a tie: between 9:00 and 9:30, 9:15 opens
        // on 9:00.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QDateTime pickedDay(const QDateTime& day, const QDateTime& start, const Calendar& calendar) {
    // Without a valid start the day gets 9:00. Seconds are dropped below, so 14:20:45 becomes
    // 14:20.
    const QTime wall = start.isValid() ? calendar.wallTime(start) : QTime(9, 0);
    const QDateTime moved = calendar.date(calendar.day(day), QTime(wall.hour(), wall.minute()));
    return moved.isValid() ? moved : day;
}

// Part minutes are cut off, so 9:00 to 9:50:59 gives 50; an end 2 minutes after the start, or
// before it, gives 5.
qint64 durationTo(const QDateTime& start, const QDateTime& end) { return std::max<qint64>(5, start.secsTo(end) / 60); }

double caretScroll(double offset, double viewport, double caretStart, double caretLength, double content) {
    double next = offset;
    if (caretStart + caretLength > next + viewport) next = caretStart + caretLength - viewport;
    // Checked after the far edge, so a caret longer than the viewport shows its start.
    if (caretStart < next) next = caretStart;
    // With offset 0, viewport 100, a caret from 150 to 160 and content 300, the scroll becomes 60.
    // The inner max keeps the upper bound at 0 when the text is shorter than the viewport, as
    // std::clamp needs bounds in order.
    return std::clamp(next, 0.0, std::max(0.0, content - viewport));
}

}  // namespace composer

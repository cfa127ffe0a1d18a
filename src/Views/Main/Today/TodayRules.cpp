/*
 * Works out the order of the schedule and the wording of its rows from the values passed in.
 * entries merges meetings and tasks into one sorted list and adds the now marker and the evening
 * line; the row functions then describe a single item at a given moment. Ends are exclusive: an
 * item that ends exactly now is over. Callers should give entries and the row functions the same
 * now, or the marker's place and the look of the rows can disagree.
 */
#include "Views/Main/Today/TodayRules.h"

#include "Models/EventDays.h"
#include "Models/MeetingProvider.h"
#include "Support/Fmt.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace today {

namespace {

const QString kMiddleDot = u" \u00B7 "_s;
const QString kHeld = u"Held by Plenwick"_s;

// The words of `text` between space characters (a tab is part of a word).
QStringList spaceWords(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts); }

// TodayLede::sentence skips the same events with a test of its own, so the two must change
// together or the sentence and the list stop agreeing.
bool isListedMeeting(const CalendarEvent& event) {
    return event.myResponse != u"declined"_s && event.status != u"cancelled"_s;
}

// An exclusive end belongs to the day it closes: an end at the next midnight is still today's.
bool endsOnDay(const QDateTime& end, const QDateTime& now, const Calendar& calendar) {
    return calendar.isSameDay(end.addMSecs(-1), now);
}

// No name for other and none: eventMeta then falls back to the location, and joinTooltip to a
// plain "Join".
std::optional<QString> serviceName(MeetingProvider provider) {
    switch (provider) {
    case MeetingProvider::googleMeet: return u"Google Meet"_s;
    case MeetingProvider::zoom: return u"Zoom"_s;
    case MeetingProvider::teams: return u"Microsoft Teams"_s;
    case MeetingProvider::webex: return u"Webex"_s;
    case MeetingProvider::other:
    case MeetingProvider::none: break;
    }
    return std::nullopt;
}

// Narrower than QString::trimmed, which would strip line breaks too. Text made only of blanks
// gives an empty string, as from climbs until it meets to.
QString trimmedOfSpacesAndTabs(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

QString firstName(const Attendee& guest) {
    const QString name = guest.displayName();
    const QStringList words = spaceWords(name);
    // A name that is empty or only spaces has no words and is returned unchanged, as first() needs
    // a list with something in it.
    return words.isEmpty() ? name : words.first();
}

struct Timed {
    QDateTime start;
    QDateTime end;
    Entry entry;
};

}  // namespace

// ---- header ----------------------------------------------------------------------------------

QString dateLine(const QDateTime& now) { return Fmt::fullDay().string(now); }

QString greeting(const QDateTime& now, const std::optional<QString>& sessionName, const Calendar& calendar) {
    const int hour = calendar.wallTime(now).hour();
    QString out = hour < 12 ? u"Good morning"_s : hour < 18 ? u"Good afternoon"_s : u"Good evening"_s;
    if (sessionName) {
        const QStringList words = spaceWords(*sessionName);
        // Empty parts are skipped, so "  Ana Bo" gives ", Ana", and a name of only spaces adds
        // nothing, not even the comma.
        if (!words.isEmpty()) out += u", "_s + words.first();
    }
    return out + u'.';
}

// ---- the schedule ----------------------------------------------------------------------------

QString Entry::id() const {
    // TodayModel uses these ids as row keys. The marker's id leaves out its time, so it stays the
    // same row as the clock advances.
    if (const CalendarEvent* e = event()) return u"event-"_s + e->id;
    if (const TaskItem* t = task()) return u"task-"_s + t->id.toString(QUuid::WithoutBraces).toUpper();
    if (now()) return u"now"_s;
    return u"evening"_s;
}

QList<Entry> entries(const ScheduleInput& input, const Calendar& calendar) {
    QList<Timed> items;
    QSet<QString> listedKeys;
    for (const CalendarEvent& e : input.events) {
        if (!isListedMeeting(e)) continue;
        // Only events that get an entry are noted, so a held block that was declined does not hide
        // its task. This loop must finish before the tasks are checked against the set.
        listedKeys.insert(e.id);
        items.append({e.start, e.end, Entry{e, input.heldEventKeys.contains(e.id)}});
    }
    for (const TaskItem& t : input.tasks) {
        if (!t.scheduledStart) continue;
        bool held = input.heldTaskIDs.contains(t.id);
        if (t.blockCalendarKey && t.blockEventId) {
            // Built in the form of an event's id, calendar key, bar, event id, so it can be looked
            // up in both sets.
            const QString blockKey = *t.blockCalendarKey + u'|' + *t.blockEventId;
            if (input.heldEventKeys.contains(blockKey)) {
                // The held block shows the task when it is listed; else the task shows itself.
                if (listedKeys.contains(blockKey)) continue;
                held = true;
            }
        }
        const QDateTime start = *t.scheduledStart;
        items.append({start, start.addSecs(t.durationMinutes * 60), Entry{t, held}});
    }
    // Events were appended before tasks, and the stable sort keeps that order for equal spans.
    std::stable_sort(items.begin(), items.end(), [](const Timed& a, const Timed& b) {
        if (a.start != b.start) return a.start < b.start;
        return a.end < b.end;
    });

    QList<Entry> out;
    out.reserve(items.size() + 2);
    bool marked = false;
    std::optional<QDateTime> latestEnd;
    for (const Timed& item : std::as_const(items)) {
        // Strictly later, so an item that starts exactly now stays above the marker. At 10:12,
        // with items at 9:00, 10:00 and 11:00, the marker goes between the last two.
        if (!marked && item.start > input.now) {
            out.append(Entry{NowMarker{input.now}});
            marked = true;
        }
        out.append(item.entry);
        // The list is sorted by start, so its last item need not end last: 9:00 to 17:00 followed
        // by 10:00 to 11:00 must give 17:00.
        if (!latestEnd || item.end > *latestEnd) latestEnd = item.end;
    }
    const bool endsToday = latestEnd && endsOnDay(*latestEnd, input.now, calendar);
    // Without a marker yet, every item has started. It then follows the last one, or stands before
    // the evening line on an empty day; when the items run past midnight it is left out.
    if (!marked && (!latestEnd || endsToday)) out.append(Entry{NowMarker{input.now}});
    EveningLine evening;
    if (endsToday) evening.freeAfter = latestEnd;
    else evening.runsPastMidnight = latestEnd.has_value();
    out.append(Entry{evening});
    return out;
}

QString hour(const QDateTime& time) { return Fmt::clock(time); }

QString eveningText(const EveningLine& line) {
    if (line.freeAfter) return u"Free after "_s + hour(*line.freeAfter);
    if (line.runsPastMidnight) return u"Runs past midnight"_s;
    return u"Nothing on the calendar today"_s;
}

QString nowLabel(const QDateTime& now) { return u"Now, "_s + Fmt::time().string(now); }

// ---- rows ------------------------------------------------------------------------------------

RowState eventState(const CalendarEvent& event, const QDateTime& now) {
    // The end is tested first, so an event of no length that starts now is past, not live.
    if (event.end <= now) return RowState::past;
    if (event.start <= now) return RowState::live;
    // Exactly ten minutes still counts: at 10:12 an event at 10:22 is soon, one at 10:23 is
    // upcoming.
    if (now.secsTo(event.start) <= 600) return RowState::soon;
    return RowState::upcoming;
}

TimeColumn timeColumn(const CalendarEvent& event, const QDateTime& now, const Calendar& calendar) {
    const QLocale locale = Fmt::locale();
    const QString end = Fmt::shortTime().string(event.end, locale, calendar.timeZone());
    switch (eventdays::onDay(event.start, event.end, now, calendar)) {
    case eventdays::OnDay::begins: return {Fmt::shortTime().string(event.start, locale, calendar.timeZone()), end};
    case eventdays::OnDay::ends: return {u"Until"_s, end};
    case eventdays::OnDay::covers: return {u"All day"_s, QString()};
    }
    return {};
}

bool showsJoin(const CalendarEvent& event, const QDateTime& now) {
    const RowState state = eventState(event, now);
    return event.meetingURL && (state == RowState::live || state == RowState::soon);
}

int minutesLeft(const QDateTime& end, const QDateTime& now) {
    // Milliseconds keep the part minute that rounding up needs: 61,000 ms gives 2. An end already
    // gone by gives zero or less, so rowOf asks only for live events.
    return int(std::ceil(double(now.msecsTo(end)) / 60000.0));
}

QString timeLeftText(int minutes) {
    if (minutes > 59) return u"%1 hr %2 min left"_s.arg(minutes / 60).arg(minutes % 60);
    return QString::number(minutes) + u" min left"_s;
}

QString eventMeta(const CalendarEvent& event, bool held) {
    if (held) return kHeld;
    QStringList parts;
    if (const std::optional<QString> service = serviceName(meetingProviderForURL(event.meetingURL.optional()))) {
        parts << *service;
    } else if (event.location) {
        const QString place = trimmedOfSpacesAndTabs(*event.location);
        // A location that is itself a link is dropped, and only the part before the first comma is
        // kept: "Room 4, Building B" gives "Room 4".
        if (!place.isEmpty() && !place.startsWith(u"http"_s)) parts << place.section(u',', 0, 0);
    }
    const QList<Attendee> guests = event.otherGuests();
    const qsizetype n = guests.size();
    // The head count stands in for names only when no service or place was found: four guests then
    // give "5 people", but after "Room 4" they give two names and "+2".
    if (n >= 4 && parts.isEmpty()) {
        parts << QString::number(n + 1) + u" people"_s;
    } else if (n > 0) {
        QStringList names;
        for (qsizetype i = 0; i < std::min<qsizetype>(n, 2); ++i) names << firstName(guests[i]);
        QString text = names.join(u", "_s);
        if (n > 2) text += u", +"_s + QString::number(n - 2);
        parts << text;
    }
    return parts.join(kMiddleDot);
}

std::optional<QString> joinTooltip(const CalendarEvent& event) {
    if (!event.meetingURL) return std::nullopt;
    if (const std::optional<QString> service = serviceName(meetingProviderForURL(event.meetingURL.optional())))
        return u"Join on "_s + *service;
    return u"Join"_s;
}

QString prepMessage(const CalendarEvent& event) {
    return u"Brief me for "_s + event.title + u" at "_s + Fmt::time().string(event.start) + u'.';
}

TaskSpan taskSpan(const TaskItem& task, const QDateTime& now) {
    TaskSpan span;
    span.start = task.scheduledStart.value_or(now);
    // Without a scheduled start the span is empty at now and so counts as past; entries leaves
    // such tasks out of the schedule.
    span.end = task.scheduledStart ? span.start.addSecs(task.durationMinutes * 60) : span.start;
    span.past = task.isCompleted || span.end <= now;
    return span;
}

QString taskMeta(const TaskItem& task, bool held) {
    // Held is tested before completed, so a held task that is done still reads as held. A source
    // reference is preferred to the source's name.
    QStringList parts{held ? kHeld : task.isCompleted ? u"Done"_s : u"Task"_s};
    if (std::optional<QString> ref = task.todaySourceRef()) parts << *ref;
    else if (std::optional<QString> name = task.todaySourceName()) parts << *name;
    return parts.join(kMiddleDot);
}

}  // namespace today

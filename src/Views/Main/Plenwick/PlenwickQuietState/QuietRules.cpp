/*
 * Works out the moves from the Inputs alone, with no store and no clock of its own, so equal
 * inputs give equal moves. moves() asks one helper for each kind, and a helper that finds nothing
 * leaves its move out. Instants are turned into wall time only through the zone passed in.
 */
#include "Views/Main/Plenwick/PlenwickQuietState/QuietRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quiet {

namespace {

// The minute is read in the given zone, as an offset of half an hour decides whether a time lies
// on the hour. At 9:00 the text is "9" or, with the marker, "9 AM"; at 9:30 it is "9:30" or "9:30
// AM".
QString quietTime(const QDateTime& t, const QTimeZone& zone, const QLocale& locale, bool marker) {
    static const Fmt::DateFormatter hour(u"h"), hourMarked(u"h a"), clock(u"h:mm"), clockMarked(u"h:mm a");
    const bool onHour = Calendar(zone, Qt::Monday).wallTime(t).minute() == 0;
    const Fmt::DateFormatter& f = onHour ? (marker ? hourMarked : hour) : (marker ? clockMarked : clock);
    return f.string(t, locale, zone);
}

// 14 days of 86,400 seconds each, a fixed length whatever the clock changes between.
constexpr qint64 kStaleSeconds = 1'209'600;
constexpr qint64 kStretchSeconds = 3600;

}  // namespace

QString span(const QDateTime& start, const QDateTime& end, const QTimeZone& zone, const QLocale& locale) {
    const Calendar calendar(zone, Qt::Monday);
    // Noon belongs to the second half: 11:30 to 12:00 differs and gives both markers, while 12:00
    // to 13:00 marks the end only.
    const bool morningStart = calendar.wallTime(start).hour() < 12;
    const bool morningEnd = calendar.wallTime(end).hour() < 12;
    return quietTime(start, zone, locale, morningStart != morningEnd) + u" \u2013 "_s +
           quietTime(end, zone, locale, true);
}

QDateTime floorOf(const QDateTime& now, const QTimeZone& zone) {
    const int m = Calendar(zone, Qt::Monday).wallTime(now).minute();
    // 10:07:30 has m = 7, so 8 minutes are added and the seconds cut: 10:15:00. 10:15:40 is
    // already on a quarter and becomes 10:15:00, slightly before now.
    QDateTime floor = m % 15 != 0 ? now.addSecs(qint64(15 - m % 15) * 60) : now;
    // Seconds (and milliseconds) set to zero.
    const qint64 ms = floor.toMSecsSinceEpoch();
    // The second modulo keeps the remainder positive for times before 1970: -1 ms gives 59,999 and
    // so rounds down to -60,000. The result is in UTC.
    return QDateTime::fromMSecsSinceEpoch(ms - ((ms % 60'000) + 60'000) % 60'000, QTimeZone::utc());
}

std::optional<std::pair<QDateTime, QDateTime>> longestStretch(const QList<PlenwickBrief::Segment>& segments,
                                                              const QDateTime& floor) {
    std::optional<std::pair<QDateTime, QDateTime>> best;
    for (const PlenwickBrief::Segment& s : segments) {
        if (s.kind != "focus"_L1 && s.kind != "free"_L1) continue;
        // With a floor of 10:15, a segment from 9:00 to 12:00 counts as 10:15 to 12:00, 6,300
        // seconds. One that ended before the floor gets a negative length and falls to the minimum
        // below.
        const QDateTime start = std::max(floor, s.start);
        const qint64 length = start.secsTo(s.end);
        if (length < kStretchSeconds) continue;
        if (!best || length > best->first.secsTo(best->second)) best = std::pair(start, s.end);
    }
    return best;
}

// Returns the first match, so the agenda must come in order of start for it to be the nearest
// meeting. An event without attendees never matches.
std::optional<CalendarEvent> nextToPrep(const QList<CalendarEvent>& agenda, const QDateTime& now) {
    for (const CalendarEvent& e : agenda) {
        if (e.start <= now) continue;
        if (e.myResponse && *e.myResponse == "declined"_L1) continue;
        for (const Attendee& a : e.attendees)
            if (!a.isSelf && !a.isResource) return e;
    }
    return std::nullopt;
}

QList<TaskItem> staleTasks(const QList<TaskItem>& tasks, const QDateTime& now) {
    const QDateTime cutoff = now.addSecs(-kStaleSeconds);
    QList<TaskItem> out;
    // The comparison is strict: a task changed exactly 14 days ago is not yet stale.
    for (const TaskItem& t : tasks)
        if (!t.isCompleted && !t.deletedAt && !t.isSomeday && !t.scheduledStart && t.updatedAt < cutoff) out.append(t);
    return out;
}

QString sourceLabel(const QList<TaskItem>& stale) {
    QSet<QString> names;
    for (const TaskItem& t : stale) {
        switch (t.source.kind()) {
        case TaskSource::Kind::linear: names.insert(u"Linear"_s); break;
        case TaskSource::Kind::slack: names.insert(u"Slack"_s); break;
        case TaskSource::Kind::github: names.insert(u"GitHub"_s); break;
        // Local tasks add an empty name on purpose: mixed with Linear ones they make two names,
        // and alone they make one empty name, and both give no label.
        case TaskSource::Kind::local: names.insert(QString()); break;
        }
    }
    if (names.size() != 1 || names.cbegin()->isEmpty()) return {};
    return *names.cbegin() + u" \u00B7 "_s;
}

QList<Move> moves(const Inputs& in) {
    QList<Move> out;
    if (const auto stretch = longestStretch(in.segments, floorOf(in.now, in.zone))) {
        const QString text = span(stretch->first, stretch->second, in.zone, in.locale);
        // The id comes from the start, so the move keeps its identity across updates while the
        // stretch starts at the same second.
        out.append({Move::Kind::hold, u"hold|"_s + QString::number(stretch->first.toSecsSinceEpoch()), u"shield"_s,
                    u"Hold "_s + text + u" for focus"_s, u"Your longest free stretch today"_s,
                    u"Hold "_s + text + u" today for focus."_s});
    }
    if (const auto event = nextToPrep(in.agenda, in.now)) {
        const QString shown = in.displayTitle ? in.displayTitle(*event) : event->title;
        out.append({Move::Kind::prep, u"prep|"_s + event->id, u"notebook-pen"_s, u"Prep "_s + shown,
                    Fmt::shortTime().string(event->start, in.locale, in.zone) + u" \u00B7 what to know going in"_s,
                    u"Prep me for "_s + event->title + u" at "_s +
                        Fmt::time().string(event->start, in.locale, in.zone).toLower() + u"."_s});
    }
    const QList<TaskItem> stale = staleTasks(in.tasks, in.now);
    if (!stale.isEmpty()) {
        const int n = int(stale.size());
        // The id carries the count: "stale|3" becomes "stale|4" with one more task, a different
        // move to the list. The empty last field is the sentence, so taking this move sends
        // nothing.
        out.append({Move::Kind::tidy, u"stale|"_s + QString::number(n), u"list-checks"_s,
                    u"Tidy "_s + QString::number(n) + (n == 1 ? u" stale task"_s : u" stale tasks"_s),
                    sourceLabel(stale) + u"Untouched for two weeks"_s, QString()});
    }
    return out;
}

}  // namespace quiet

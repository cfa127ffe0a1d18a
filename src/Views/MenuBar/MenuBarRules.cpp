/*
 * Turns one day's events and tasks into the values the menu-bar panel draws. The hero meeting is
 * picked first, collisions are the events overlapping it, and nextUp takes the remaining events
 * plus open scheduled tasks; nextUpRows then puts free gaps between these, and dueToday drops
 * tasks already listed there. These functions call one another afresh instead of sharing results,
 * so they agree with each other as long as they get the same Day with the same now. The ribbon has
 * its own order: sorted blocks first, then the span built from them, then fractions and labels
 * measured against that span.
 */
#include "Views/MenuBar/MenuBarRules.h"

#include "Models/EventDays.h"
#include "Models/MeetingProvider.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/KitText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <QSet>

using namespace Qt::StringLiterals;

namespace menubar {

namespace {

const QString kMenuDot = u" \u00B7 "_s;

// The caller must have checked scheduledStart, since it is dereferenced here without a test.
QDateTime menuTaskEnd(const TaskItem& task) { return task.scheduledStart->addSecs(task.durationMinutes * 60); }

QString meetingCount(qsizetype n) { return QString::number(n) + (n == 1 ? u" meeting"_s : u" meetings"_s); }

// Seconds from a to b with milliseconds kept.
double secondsBetween(const QDateTime& a, const QDateTime& b) { return double(a.msecsTo(b)) / 1000.0; }

// The start "h:mm" as today's lists give it: for a span begun on an earlier
// day, the time it runs until today ("until 2:00"), or "all day".
QString startOnDay(const QDateTime& start, const QDateTime& end, const QDateTime& now) {
    const Calendar calendar = Calendar::current();
    return eventdays::timeOnDay(eventdays::onDay(start, end, now, calendar), Fmt::shortTime().string(start),
                                Fmt::shortTime().string(end));
}

QString menuServiceName(MeetingProvider provider) {
    switch (provider) {
    case MeetingProvider::googleMeet: return u"Google Meet"_s;
    case MeetingProvider::zoom: return u"Zoom"_s;
    case MeetingProvider::teams: return u"Teams"_s;
    case MeetingProvider::webex: return u"Webex"_s;
    case MeetingProvider::other:
    case MeetingProvider::none: break;
    }
    // Both other and none end up as an empty name. heroSubLine then leaves the service out, while
    // clashTimeLine tells the two apart before it asks for the name.
    return {};
}

}  // namespace

QDateTime UpItem::start() const {
    if (const CalendarEvent* e = event()) return e->start;
    const TaskItem& t = std::get<TaskItem>(payload);
    // A task without a scheduled start gets a time far in the future, so it would sort behind
    // everything dated. Halving the maximum leaves room for adding to it without overflow.
    return t.scheduledStart ? *t.scheduledStart
                            : QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2);
}

QDateTime UpItem::end() const {
    if (const CalendarEvent* e = event()) return e->end;
    const TaskItem& t = std::get<TaskItem>(payload);
    // An unscheduled task has no length here: its end is the same far-future time as its start.
    return t.scheduledStart ? menuTaskEnd(t) : start();
}

QString UpItem::id() const {
    // The prefix keeps event keys and task keys apart when both stand in one list.
    if (const CalendarEvent* e = event()) return u"e:"_s + e->id;
    return taskKey(std::get<TaskItem>(payload));
}

QString taskKey(const TaskItem& task) { return u"t:"_s + task.id.toString(QUuid::WithoutBraces).toUpper(); }

// The start is inclusive and the end exclusive: a 10:00–11:00 meeting is in progress at 10:00 and
// over at 11:00, so of two back-to-back meetings just the second is running at the change.
bool isInProgress(const CalendarEvent& event, const QDateTime& now) { return event.start <= now && event.end > now; }

// Takes the first running event in agenda order, else the first one still to start. With the
// agenda sorted by start, that is the earliest in each case; nothing is returned once every event
// has begun and ended.
std::optional<CalendarEvent> hero(const Day& day) {
    for (const CalendarEvent& e : day.agenda)
        if (isInProgress(e, day.now)) return e;
    for (const CalendarEvent& e : day.agenda)
        if (e.start > day.now) return e;
    return std::nullopt;
}

bool heroIsNow(const Day& day) {
    const std::optional<CalendarEvent> h = hero(day);
    return h && isInProgress(*h, day.now);
}

QList<CalendarEvent> collisions(const Day& day) {
    const std::optional<CalendarEvent> h = hero(day);
    if (!h) return {};
    // For a running hero the overlap is measured from now, so clashes that have already ended drop
    // out. With a hero from 10:00 to 11:00 at 10:20, an event from 10:00 to 10:15 is left out and
    // one from 10:45 is kept. For an upcoming hero it is measured from the hero's start.
    const QDateTime lower = isInProgress(*h, day.now) ? day.now : h->start;
    QList<CalendarEvent> out;
    // Both comparisons are strict, so an event that merely touches the hero, such as one starting
    // at 11:00 when the hero ends then, is no clash.
    for (const CalendarEvent& e : day.agenda)
        if (e.id != h->id && e.start < h->end && e.end > lower) out << e;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

QList<UpItem> nextUp(const Day& day) {
    const std::optional<CalendarEvent> h = hero(day);
    // The hero and its clashes are excluded by id, which leaves each remaining event in one place
    // on the panel.
    QSet<QString> clashing;
    for (const CalendarEvent& e : collisions(day)) clashing.insert(e.id);
    QList<UpItem> out;
    for (const CalendarEvent& e : day.agenda)
        if (e.end > day.now && (!h || e.id != h->id) && !clashing.contains(e.id)) out << UpItem{e};
    // Tasks are not tested against the hero, so one that overlaps it still appears here.
    // scheduledStart has to be tested before menuTaskEnd reads it.
    for (const TaskItem& t : day.scheduled)
        if (!t.isCompleted && t.scheduledStart && menuTaskEnd(t) > day.now) out << UpItem{t};
    // The sort merges events and tasks by start. Being stable, it puts an event ahead of a task
    // that starts at the same moment.
    std::stable_sort(out.begin(), out.end(), [](const UpItem& a, const UpItem& b) { return a.start() < b.start(); });
    return out;
}

QList<UpLine> nextUpRows(const Day& day) {
    const std::optional<CalendarEvent> h = hero(day);
    // Free time is counted from the hero's end, or from now if that is later. The time before an
    // upcoming hero therefore gives no gap row.
    QDateTime cursor = h ? std::max(day.now, h->end) : day.now;
    QList<UpLine> out;
    for (const UpItem& item : nextUp(day)) {
        // Whole minutes, with the rest cut off; negative when the item starts before the cursor.
        // From 11:00 to 11:45 the gap is 45 and gets a row, while 29 minutes 59 seconds counts as
        // 29 and gets none.
        const qint64 gap = cursor.secsTo(item.start()) / 60;
        if (gap > 29) out << UpLine{std::nullopt, int(gap), item.start(), u"free:"_s + item.id()};
        out << UpLine{item, 0, {}, item.id()};
        // The cursor must not move back when a short item lies inside a longer one. After
        // 13:00–15:00 and 13:30–14:00 it stays at 15:00, so an item at 15:20 has a gap of 20
        // minutes, not 80.
        cursor = std::max(cursor, item.end());
    }
    return out;
}

QList<TaskItem> dueToday(const Day& day) {
    // A scheduled task is shown in the later list until its slot ends. After that nextUp drops it,
    // and it appears here if the store's list still holds it.
    QSet<QUuid> listed;
    for (const UpItem& item : nextUp(day))
        if (const TaskItem* t = item.task()) listed.insert(t->id);
    QList<TaskItem> out;
    for (const TaskItem& t : day.dueToday)
        if (!listed.contains(t.id)) out << t;
    return out;
}

QString subtitle(const Day& day) {
    const qsizetype total = day.agenda.size();
    if (total == 0) return u"No meetings today"_s;
    // Counting by end time means a running meeting is still to go: with one of three over and one
    // running, the text is "3 meetings · 2 to go".
    const auto left =
        std::count_if(day.agenda.cbegin(), day.agenda.cend(), [&](const auto& e) { return e.end > day.now; });
    if (left == 0) return meetingCount(total) + u" \u00B7 all done"_s;
    return meetingCount(total) + kMenuDot + QString::number(left) + u" to go"_s;
}

// Gives the same summary in wordings from longest to shortest. The list has two entries when there
// are no timed meetings or all are done, otherwise three, so callers must not count on a fixed
// length.
QStringList daySummaries(const Day& day) {
    QList<CalendarEvent> timed;
    for (const CalendarEvent& e : day.agenda)
        if (!e.isAllDay) timed << e;
    if (timed.isEmpty()) return {u"No meetings today"_s, u"No meetings"_s};
    const auto left = std::count_if(timed.cbegin(), timed.cend(), [&](const auto& e) { return e.end > day.now; });
    if (left == 0) return {meetingCount(timed.size()) + u" \u00B7 all done"_s, meetingCount(timed.size())};
    QDateTime finish;
    // The first event seeds finish, because a default QDateTime is invalid and no sensible operand
    // for max.
    for (const CalendarEvent& e : timed) finish = finish.isValid() ? std::max(finish, e.end) : e.end;
    // Open tasks push the finish time back but are not counted as meetings: one meeting left until
    // 15:00 and a task until 17:30 give "1 meeting left" with 17:30 as the finish.
    for (const TaskItem& t : day.scheduled)
        if (!t.isCompleted && t.scheduledStart) finish = std::max(finish, menuTaskEnd(t));
    // A finish on the full hour is written with the hour-only format, any other with its minutes.
    const QString when = Calendar::current().wallTime(finish).minute() == 0 ? Fmt::hourOnly().string(finish)
                                                                            : Fmt::shortTime().string(finish);
    const QString phrase = meetingCount(left) + u" left"_s;
    return {phrase + u" \u00B7 done by "_s + when, phrase + u" \u00B7 till "_s + when, phrase};
}

QString dayTitle(const QDateTime& now) {
    static const Fmt::DateFormatter format(u"EEEE, MMM d");
    return format.string(now);
}

QDateTime newEventStart(const QDateTime& clock) {
    const Calendar calendar = Calendar::current();
    const int minutes = calendar.minutesSinceMidnight(clock);
    // Halves round up: 10:14 is minute 614, giving 20 half hours and a start of 10:30, while 10:15
    // is minute 615, giving 21 and a start of 11:00. The result thus lies roughly 15 to 45 minutes
    // ahead. Late in the evening the count reaches 48, which is minute 1440, the next midnight.
    const int halfHours = int(std::lround(double(minutes) / 30.0));
    return calendar.dateAtMinute(halfHours * 30, clock).addSecs(1800);
}

QString menuRange(const QDateTime& start, const QDateTime& end) {
    const Calendar calendar = Calendar::current();
    // The AM or PM marker is left off the start when both times fall in the same half of the day,
    // since the end's marker then covers both.
    const bool sameHalf = (calendar.wallTime(start).hour() < 12) == (calendar.wallTime(end).hour() < 12);
    const QString from = sameHalf ? Fmt::shortTime().string(start) : Fmt::time().string(start);
    return from + u" \u2013 "_s + Fmt::time().string(end);
}

QString menuFreeLength(int minutes) {
    // Full hours are spelled out, so 120 gives "2 hours". Anything under an hour or with minutes
    // over, such as 90, goes to the short form.
    if (minutes >= 60 && minutes % 60 == 0)
        return QString::number(minutes / 60) + (minutes > 119 ? u" hours"_s : u" hour"_s);
    return kit::KitText::shortDuration(minutes);
}

// The order is held to 0 through 10, so delays run from 0.04 to 0.44 seconds however many pieces
// there are; the piece with order 3 waits 0.16.
double entranceDelay(int order) { return 0.04 + 0.04 * std::min(std::max(order, 0), 10); }

namespace curves {
using kit::MotionCurve;
// Each curve is a function-local static, built on the first call, so the returned reference stays
// valid until the program shuts down.
const MotionCurve& rise() {
    static const MotionCurve c = MotionCurve::spring(0.46, 0.84);
    return c;
}
const MotionCurve& settle() {
    static const MotionCurve c = MotionCurve::spring(0.42, 0.9);
    return c;
}
const MotionCurve& sweep() {
    static const MotionCurve c = MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.8);
    return c;
}
const MotionCurve& revealFade() {
    static const MotionCurve c = MotionCurve::easeOut(0.18);
    return c;
}
const MotionCurve& sweepFade() {
    static const MotionCurve c = MotionCurve::easeOut(0.2);
    return c;
}
const MotionCurve& ring() {
    static const MotionCurve c = MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.9);
    return c;
}
const MotionCurve& drawIn() {
    static const MotionCurve c = MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.7);
    return c;
}
const MotionCurve& ping() {
    static const MotionCurve c = MotionCurve::easeOut(1.4);
    return c;
}
const MotionCurve& shake() {
    static const MotionCurve c = MotionCurve::timingCurve({0.0, 0.0}, {1.0, 1.0}, 0.45);
    return c;
}
}  // namespace curves

// The sine completes two periods per step of phase: it peaks at +amount for 0.125, crosses zero at
// 0.25 and reaches -amount at 0.375.
double shakeOffset(double amount, double phase) { return amount * std::sin(4 * std::numbers::pi * phase); }

QList<QPointF> tick(double size, double progress) {
    const double inset = 0.27 * size;
    const double w = size - 2 * inset;
    // For a size of 100 the inset is 27 and w is 46, which puts the corners at (27, 52.3), (44.48,
    // 73) and (73, 30.68).
    const QList<QPointF> corners{{inset, inset + 0.55 * w},
                                 {inset + 0.38 * w, inset + w},
                                 {inset + w, inset + 0.08 * w}};
    const double first = QLineF(corners[0], corners[1]).length();
    const double second = QLineF(corners[1], corners[2]).length();
    // Progress is taken over the combined length, so the pen keeps an even speed round the bend.
    // At size 100 the strokes measure about 27 and 51, so half progress has finished the first and
    // drawn some 12 of the second.
    double left = std::clamp(progress, 0.0, 1.0) * (first + second);
    QList<QPointF> out{corners[0]};
    if (left <= first) {
        // The zero test avoids dividing by zero for a tick of size 0. Up to the bend the result
        // has two points, beyond it three.
        out << QLineF(corners[0], corners[1]).pointAt(first > 0 ? left / first : 0);
        return out;
    }
    left -= first;
    out << corners[1] << QLineF(corners[1], corners[2]).pointAt(second > 0 ? left / second : 0);
    return out;
}

int minutesUntil(const QDateTime& from, const QDateTime& to) {
    // Rounding up makes 61 seconds count as 2 minutes; a target already past gives 0.
    return std::max(0, int(std::ceil(secondsBetween(from, to) / 60.0)));
}

QString ringLabel(int minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u':' + QString::asprintf("%02d", minutes % 60);
}

double ringProgress(const CalendarEvent& event, bool isNow, const QDateTime& now) {
    // While the meeting runs this is the share still left: 10:00–11:00 at 10:45 gives 0.25. Before
    // it starts it is the wait as a share of one hour, so 30 minutes gives 0.5 and 90 minutes is
    // clamped to 1. The 60-second floor keeps an event of no length from dividing by zero.
    const double p = isNow ? secondsBetween(now, event.end) / std::max(secondsBetween(event.start, event.end), 60.0)
                           : secondsBetween(now, event.start) / 3600.0;
    return std::clamp(p, 0.0, 1.0);
}

int people(const CalendarEvent& event) {
    // Guests who have not answered count too, as the only status left out is a decline.
    return int(std::count_if(event.attendees.cbegin(), event.attendees.cend(),
                             [](const auto& a) { return !a.isResource && a.responseStatus != u"declined"_s; }));
}

QString heroSubLine(const CalendarEvent& event) {
    QStringList parts{menuRange(event.start, event.end)};
    const QString service = menuServiceName(meetingProviderForURL(event.meetingURL));
    if (!service.isEmpty()) parts << service;
    // The count is shown from two people up, which is why the plural needs no singular form.
    if (const int n = people(event); n >= 2) parts << QString::number(n) + u" people"_s;
    return parts.join(kMenuDot);
}

QString webCalendarName(const CalendarEvent& event) {
    return event.calendarProvider && *event.calendarProvider == u"microsoft"_s ? u"Outlook"_s : u"Google Calendar"_s;
}

int overlapMinutes(const CalendarEvent& primary, const CalendarEvent& other) {
    const QDateTime from = std::max(primary.start, other.start);
    const QDateTime to = std::min(primary.end, other.end);
    // Meetings that don't overlap give a negative difference, which becomes 0. For 10:00–11:00 and
    // 10:40–11:30 the result is 20.
    return std::max(0, int(std::lround(secondsBetween(from, to) / 60.0)));
}

QString clashEyebrow(const CalendarEvent& other, bool primaryIsNow, const QDateTime& now) {
    const bool started = other.start <= now;
    // Picks one of four states from whether the other meeting has begun and whether the primary is
    // running.
    const QString lead = started ? (primaryIsNow ? u"ALSO STARTED"_s : u"ALSO LIVE"_s)
                                 : (primaryIsNow ? u"STARTS BEFORE YOU'RE DONE"_s : u"SAME TIME"_s);
    return lead + kMenuDot + startOnDay(other.start, other.end, now).toUpper();
}

QString clashSince(const CalendarEvent& other, const QDateTime& now) {
    const bool started = other.start <= now;
    // The distance is cut to whole minutes, unlike minutesUntil, which rounds up: 90 seconds ahead
    // reads "IN 1 MIN", and anything below a minute gets the wording without a number.
    const qint64 m = std::abs(other.start.msecsTo(now)) / 60000;
    if (started) return m == 0 ? u"JUST NOW"_s : QString::number(m) + u" MIN AGO"_s;
    return m == 0 ? u"NOW"_s : u"IN "_s + QString::number(m) + u" MIN"_s;
}

QString clashTimeLine(const CalendarEvent& other) {
    const QString range = menuRange(other.start, other.end);
    const MeetingProvider provider = meetingProviderForURL(other.meetingURL);
    // No meeting link service means just the times. A provider without a name of its own passes
    // this test and is shown as "Join".
    if (provider == MeetingProvider::none) return range;
    const QString service = menuServiceName(provider);
    return range + kMenuDot + (service.isEmpty() ? u"Join"_s : service);
}

OverlapTrack overlapTrack(const CalendarEvent& primary, const CalendarEvent& other, const QDateTime& now) {
    OverlapTrack t;
    t.windowStart = other.start < primary.start ? other.start : primary.start;
    t.windowEnd = std::max(primary.end, other.end);
    // Positions are fractions of the window covering both meetings. For 10:00–11:00 and
    // 10:30–11:30 the span is 90 minutes: the primary takes 0 to 0.67, the other 0.33 to 1, and
    // the band 0.33 to 0.67. The 60-second floor protects the divisions.
    const double span = std::max(secondsBetween(t.windowStart, t.windowEnd), 60.0);
    const auto x = [&](const QDateTime& d) { return secondsBetween(t.windowStart, d) / span; };
    t.primaryX = x(primary.start);
    t.primaryW = x(primary.end) - t.primaryX;
    t.otherX = x(other.start);
    t.otherW = x(other.end) - t.otherX;
    const QDateTime from = std::max(primary.start, other.start);
    const QDateTime to = std::min(primary.end, other.end);
    // Meetings that only touch have no band, and bandX and bandW then keep their zeros.
    t.hasBand = to > from;
    if (t.hasBand) {
        t.bandX = x(from);
        t.bandW = x(to) - t.bandX;
    }
    // Clamping pins now to an edge once it leaves the window, so nowVisible has to be checked to
    // tell that from a real position.
    t.nowX = std::clamp(x(now), 0.0, 1.0);
    t.nowVisible = t.windowStart <= now && now <= t.windowEnd;
    return t;
}

QList<QLineF> hatch(const QRectF& rect) {
    QList<QLineF> lines;
    // Each line climbs the full height over an equal width, hence the 45°. Starting one height
    // left of the rectangle covers its upper left corner: 12 wide and 8 high gives offsets -8, -4,
    // 0, 4 and 8.
    for (double o = -rect.height(); o < rect.width(); o += 4)
        lines << QLineF(rect.left() + o, rect.bottom(), rect.left() + o + rect.height(), rect.top());
    return lines;
}

QList<RibbonBlock> ribbonBlocks(const Day& day, const std::function<QString(const CalendarEvent&)>& titles) {
    QList<RibbonBlock> out;
    // Ended events stay in, because the ribbon shows the whole day rather than what is left of it.
    for (const CalendarEvent& e : day.agenda)
        if (!e.isAllDay) out << RibbonBlock{u"e:"_s + e.id, titles(e), e.start, e.end, false};
    for (const TaskItem& t : day.scheduled)
        if (!t.isCompleted && t.scheduledStart)
            out << RibbonBlock{taskKey(t), t.title, *t.scheduledStart, menuTaskEnd(t), true};
    // ribbonSpan reads the first block as the earliest, so it depends on this order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

RibbonSpan ribbonSpan(const QList<RibbonBlock>& blocks, const QDateTime& now) {
    const Calendar calendar = Calendar::current();
    // The ribbon opens at 8:00 or at the hour of an earlier first block: one at 7:30 makes it
    // 7:00.
    const int first = std::min(blocks.isEmpty() ? 8 : calendar.wallTime(blocks.first().start).hour(), 8);
    int last = 20;
    if (!blocks.isEmpty()) {
        QDateTime latest = blocks.first().end;
        // Blocks are sorted by start, so the latest end can belong to any of them.
        for (const RibbonBlock& b : blocks) latest = std::max(latest, b.end);
        const QTime wall = calendar.wallTime(latest);
        // A part hour rounds up, so a latest end of 20:30 gives 21 and 23:10 gives 24, the next
        // midnight. The ribbon never closes before 20:00.
        last = std::clamp(wall.hour() + (wall.minute() > 0 ? 1 : 0), 20, 24);
    }
    // Wall-clock hours: a day whose clocks change is not midnight plus so many hours.
    return {calendar.dateAtMinute(first * 60, now), calendar.dateAtMinute(last * 60, now)};
}

double ribbonFraction(const RibbonSpan& span, const QDateTime& t) {
    // The one-hour floor keeps the divisor above zero even for an empty span.
    const double total = std::max(secondsBetween(span.start, span.end), 3600.0);
    return std::clamp(secondsBetween(span.start, t) / total, 0.0, 1.0);
}

QString ribbonSummary(const Day& day) {
    qsizetype n = 0, m = 0;
    for (const CalendarEvent& e : day.agenda) {
        if (e.isAllDay) continue;
        ++n;
        if (e.end > day.now) ++m;
    }
    if (n == 0) return u"No meetings"_s;
    return meetingCount(n) + u", "_s + QString::number(m) + u" still to come"_s;
}

QList<RibbonLabel> ribbonLabels(const RibbonSpan& span, const QDateTime& now, double width) {
    const Calendar calendar = Calendar::current();
    const int first = calendar.wallTime(span.start).hour();
    // A window to midnight ends on the next day, which may begin at 1:00.
    const int last = calendar.isSameDay(span.start, span.end) ? calendar.wallTime(span.end).hour() : 24;
    const double total = std::max(secondsBetween(span.start, span.end), 3600.0);
    const double nowF = secondsBetween(span.start, now) / total;
    const bool nowInside = nowF > 0 && nowF < 1;
    QList<RibbonLabel> out;
    // Labels step three hours from the first hour, so 8 to 20 gives 8, 11, 14, 17 and 20, while 7
    // to 20 ends with 19.
    for (int h = first; h <= last; h += 3) {
        const double f = secondsBetween(span.start, calendar.dateAtMinute(h * 60, span.start)) / total;
        // Hour labels near the current time make way for its label. At 480 wide from 8:00 to 20:00
        // an hour takes 40, so at 11:30 the 11 is 20 away and dropped, and the 14 stays.
        if (nowInside && width * std::abs(f - nowF) <= 30) continue;
        RibbonLabel label{QString::number(h % 12 == 0 ? 12 : h % 12), width * f - 12, 24, Qt::AlignHCenter};
        // Labels at the two ends are moved inside the ribbon and aligned to its edge instead of
        // being centred on the hour.
        if (f <= 0) label = {label.text, 0, 24, Qt::AlignLeft};
        else if (f >= 1) label = {label.text, width - 24, 24, Qt::AlignRight};
        out << label;
    }
    // The 40-wide box is centred on now and may overhang either end by 8. The inner max keeps the
    // upper bound from falling below -8 on a ribbon narrower than 24, as std::clamp requires.
    if (nowInside)
        out << RibbonLabel{Fmt::shortTime().string(now),
                           std::clamp(width * nowF - 20, -8.0, std::max(-8.0, width - 32)), 40, Qt::AlignHCenter};
    return out;
}

QString ribbonTip(const RibbonBlock& block, const QDateTime& now) {
    return block.title + kMenuDot + startOnDay(block.start, block.end, now);
}

QString laterMeta(const UpItem& item, const QString& calendarName) {
    QString meta = menuRange(item.start(), item.end());
    if (item.task()) return meta + kMenuDot + u"Task"_s;
    // A calendar name containing "@" is left out, as it reads like an address rather than a name.
    if (!calendarName.isEmpty() && !calendarName.contains(u'@')) meta += kMenuDot + calendarName;
    return meta;
}

bool laterShowsJoin(const UpItem& item, const QDateTime& now) {
    const CalendarEvent* e = item.event();
    // True from just under 15 minutes before the start. The difference turns negative afterwards,
    // so a meeting already begun keeps its join button.
    return e && e->meetingURL && now.msecsTo(e->start) < 900 * 1000;
}

// A gap row holds its length and end, so the start is counted back from the end. As the length was
// cut to whole minutes, a gap from 10:00:20 to 11:00 has 59 minutes and starts at 10:01.
QDateTime freeStart(int minutes, const QDateTime& until) { return until.addSecs(-qint64(minutes) * 60); }

QString freeTitle(int minutes) { return menuFreeLength(minutes) + u" free"_s; }

QString freeMeta(int minutes, const QDateTime& until, const QString& fitTitle) {
    QString meta = menuRange(freeStart(minutes, until), until);
    if (!fitTitle.isEmpty()) meta += u" \u00B7 fits \u201C"_s + fitTitle + u"\u201D"_s;
    return meta;
}

QString bookHelp(const QString& fitTitle, int minutes, const QDateTime& until) {
    return u"Book \u201C"_s + fitTitle + u"\u201D at "_s + Fmt::time().string(freeStart(minutes, until));
}

QString planHelp(int minutes, const QDateTime& until) {
    return u"Plan something for "_s + menuRange(freeStart(minutes, until), until);
}

// The plan never outgrows the gap: a default of 60 in a gap of 45 gives 45.
int planMinutes(int minutes, int defaultTaskDuration) { return std::min(minutes, defaultTaskDuration); }

QString taskTitle(const TaskItem& task) {
    if (const LinearRef* ref = task.source.linearRef()) return ref->identifier + kMenuDot + task.title;
    return task.title;
}

QString taskMeta(const TaskItem& task, const QDateTime& now, const QString& linearTeam) {
    QStringList parts;
    if (task.isOverdue(now, Calendar::current().timeZone())) parts << u"Overdue"_s;
    // The sources form one chain, so at most one contributes its details; the overdue mark before
    // it and the scheduled time after it are independent.
    if (task.source.linearRef()) {
        parts << u"Linear"_s;
        if (!linearTeam.isEmpty()) parts << linearTeam;
    } else if (const GitHubRef* ref = task.source.githubRef()) {
        parts << u"GitHub"_s << ref->reasonText();
    } else if (const SlackRef* ref = task.source.slackRef()) {
        parts << u"Slack"_s;
        // The "#" is added just where the stored name lacks it, so it is not doubled.
        if (!ref->channelName.isEmpty())
            parts << (ref->channelName.startsWith(u'#') ? ref->channelName : u'#' + ref->channelName);
    } else if (task.fireflies) {
        parts << task.fireflies->transcriptTitle;
    }
    if (task.scheduledStart) parts << Fmt::time().string(*task.scheduledStart);
    return parts.join(kMenuDot);
}

QString taskGlyph(const TaskItem& task) {
    if (task.isLinear()) return u"square-kanban"_s;
    if (task.isGitHub()) return u"git-pull-request"_s;
    if (task.isSlack()) return u"hash"_s;
    if (task.isFireflies()) return u"file-text"_s;
    return u"circle"_s;
}

QString stripLine(const StripInput& in) {
    // Waiting items take precedence over a follow-up offer, and the first item's meta stands in
    // when its title is empty.
    if (in.items > 0)
        return QString::number(in.items) + (in.items == 1 ? u" needs you"_s : u" need you"_s) + kMenuDot +
               (in.firstTitle.isEmpty() ? in.firstMeta : in.firstTitle);
    if (in.followUpTitle) return u"Follow up on "_s + *in.followUpTitle + u"? \u00B7 Plenwick can draft the recap"_s;
    return u"Plenwick \u00B7 all caught up"_s;
}

// Testing for zero items matches the precedence in stripLine, so the button offers a draft only
// while the line shows the follow-up. The action title and help text both go through here to stay
// in step.
bool stripDrafts(const StripInput& in) { return in.items == 0 && in.followUpTitle && in.canDraft; }

QString stripActionTitle(const StripInput& in) { return stripDrafts(in) ? u"Draft"_s : u"Open"_s; }

QString stripHelp(const StripInput& in) {
    return stripDrafts(in) ? u"Plenwick drafts a recap for the attendees and lists your tasks from it"_s
                           : u"Open Plenwick"_s;
}

QString stripOpenLabel(PlenwickTriageSource source) { return openLabel(source); }

}  // namespace menubar

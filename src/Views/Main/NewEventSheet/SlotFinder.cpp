/*
 * Suggests start times for a meeting by walking the days from `from` and testing quarter-hour
 * starts between 9:00 and 18:00 on weekdays against the busy spans. Free starts fall into two
 * lists: those on the wanted day, ranked by closeness to the wanted time, and those on later days,
 * in time order. Each list is thinned so its starts lie apart, then the wanted day's picks go
 * first and the rest fills up to the limit.
 */
#include "Views/Main/NewEventSheet/SlotFinder.h"

#include "Support/Calendar.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 kStepMs = 900'000;  // candidates every quarter hour
constexpr qint64 kNearMs = 60'000;   // closer than this to the wanted time: not offered
constexpr qint64 kWantedGapMs = 1'800'000;
constexpr qint64 kLaterGapMs = 3'600'000;
constexpr int kWantedPicks = 3;

// Spans are half-open in the overlap tests: a meeting ending at 10:00 does not block a slot
// starting at 10:00.
struct Span {
    qint64 start;
    qint64 end;
};

// The next quarter hour after `open` at or after t.
qint64 onGrid(qint64 t, qint64 open) {
    // Needs t at or after open, which both callers ensure. With open at 9:00 and t at 9:20, rest
    // is 5 minutes and the result is 9:30.
    const qint64 rest = (t - open) % kStepMs;
    return rest > 0 ? t + kStepMs - rest : t;
}

// Keeps each start that lies at least `gap` from every start kept before it.
std::vector<qint64> spaced(const std::vector<qint64>& starts, qint64 gap) {
    std::vector<qint64> kept;
    for (const qint64 t : starts) {
        // Input order is priority: from 10:00, 10:15 and 10:30 with a half-hour gap, 10:00 and
        // 10:30 stay.
        const bool clear = std::all_of(kept.cbegin(), kept.cend(), [&](qint64 k) { return std::llabs(t - k) >= gap; });
        if (clear) kept.push_back(t);
    }
    return kept;
}

QDateTime instant(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); }

}  // namespace

namespace SlotFinder {

QList<QDateTime> suggest(const QList<calendarwriter::BusyInterval>& busy, double duration, const QDateTime& near,
                         const QDateTime& from, const QDateTime& to, int limit) {
    return suggest(busy, duration, near, from, to, limit, Calendar::current());
}

QList<QDateTime> suggest(const QList<calendarwriter::BusyInterval>& busy, double duration, const QDateTime& near,
                         const QDateTime& from, const QDateTime& to, int limit, const Calendar& cal) {
    if (limit <= 0 || !near.isValid() || !from.isValid() || !to.isValid()) return {};
    // The duration is in seconds; a negative one counts as zero.
    const qint64 lengthMs = std::llround(std::max(0.0, duration) * 1000);
    const qint64 nearMs = near.toMSecsSinceEpoch();
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    const QDate nearDay = cal.day(near);

    // Instants as milliseconds once, in the order given.
    std::vector<Span> spans;
    spans.reserve(size_t(busy.size()));
    for (const auto& b : busy)
        if (b.start.isValid() && b.end.isValid())
            spans.push_back({b.start.toMSecsSinceEpoch(), b.end.toMSecsSinceEpoch()});

    std::vector<qint64> wanted;
    std::vector<qint64> later;
    std::vector<Span> window;
    QDateTime day = cal.startOfDay(from);
    while (day.isValid() && day.toMSecsSinceEpoch() < toMs) {
        // Later starts come only from days after the wanted one, so stopping here cannot skip the
        // wanted day.
        if (qsizetype(later.size()) >= limit) break;
        const QDate date = cal.day(day);
        // A weekend leaves open invalid, and the whole day is passed over.
        const QDateTime open = cal.isWeekend(date) ? QDateTime() : cal.date(date, QTime(9, 0));
        const QDateTime close = open.isValid() ? cal.date(date, QTime(18, 0)) : QDateTime();
        if (open.isValid() && close.isValid()) {
            const qint64 openMs = open.toMSecsSinceEpoch();
            const qint64 closeMs = close.toMSecsSinceEpoch();
            // Only what reaches into the day's window can block a slot in it.
            window.clear();
            for (const Span& s : spans)
                if (s.end > openMs && s.start < closeMs) window.push_back(s);
            const bool onWantedDay = date == nearDay;
            qint64 t = onGrid(std::max(fromMs, openMs), openMs);
            // The slot must also end by closing: an hour's meeting starts at 17:00 at the latest.
            while (t + lengthMs <= closeMs) {
                const qint64 slotEnd = t + lengthMs;
                const auto blocker = std::find_if(window.cbegin(), window.cend(),
                                                  [&](const Span& s) { return s.end > t && s.start < slotEnd; });
                // Any overlapping span will do, not the longest; if another still blocks after the
                // jump, the next round finds it. From 9:00, a span ending at 10:20 moves t to
                // 10:30.
                if (blocker != window.cend()) {
                    // Every quarter hour up to the blocker's end overlaps it too.
                    t = onGrid(std::max(t + kStepMs, blocker->end), openMs);
                    continue;
                }
                if (std::llabs(t - nearMs) >= kNearMs) {
                    if (onWantedDay) wanted.push_back(t);
                    else if (t > nearMs) later.push_back(t);
                }
                t += kStepMs;
            }
        }
        // Steps by calendar date rather than 24 hours, so days with a clock change still begin at
        // their own start.
        day = cal.startOfDay(date.addDays(1));
    }

    // Stable, so of two equally close starts the earlier wins: for 11:00, 10:30 comes before
    // 11:30.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](qint64 a, qint64 b) { return std::llabs(a - nearMs) < std::llabs(b - nearMs); });
    // The gap is never shorter than the meeting, so slots kept within a list do not overlap: 90
    // minutes widens both gaps to 90.
    const std::vector<qint64> wantedKept = spaced(wanted, std::max(kWantedGapMs, lengthMs));
    const std::vector<qint64> laterKept = spaced(later, std::max(kLaterGapMs, lengthMs));

    QList<QDateTime> out;
    for (size_t i = 0; i < wantedKept.size() && i < size_t(kWantedPicks); ++i) out.append(instant(wantedKept[i]));
    for (const qint64 t : laterKept) out.append(instant(t));
    // Cuts from the end, so later days give way first: with a limit of 4, three wanted-day picks
    // leave room for one later start.
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace SlotFinder

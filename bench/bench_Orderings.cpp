// The store's orders on the lists it publishes most often.
// Goal: sorting a feed's events by key in plain (code point, NFC) order costs at
// most 2x sorting them with QString's own operator<, which compares UTF-16 units.

#include "Models/Orderings.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

QList<CalendarEvent> shuffledEvents(int n) {
    QList<CalendarEvent> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        CalendarEvent e;
        e.accountEmail = QStringLiteral("ana%1@example.com").arg(i % 3);
        e.calendarId = QStringLiteral("primary");
        // The events of one account share a long id prefix ahead of the number, so comparing two
        // of them has to walk through it. The keys are plain ASCII, for which code point order and
        // UTF-16 order agree: the two key sorts differ in cost, not in result.
        e.eventId = QStringLiteral("evt%1_20260101T090000Z").arg(i);
        e.id = e.accountEmail + u'|' + e.calendarId + u'|' + e.eventId;
        // Only 97 different starts exist, so among 5,000 events each start is shared by 51 or 52
        // of them and the sort by start meets many ties.
        e.start = QDateTime::fromSecsSinceEpoch(1767225600 + qint64(i % 97) * 1800, Qt::UTC);
        out.append(e);
    }
    // The fixed seed gives every benchmark the same shuffled input, which keeps their times
    // comparable.
    QRandomGenerator random(7);
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

void BM_EventsByKeyPlainOrder(benchmark::State& state) {
    const QList<CalendarEvent> input = shuffledEvents(int(state.range(0)));
    for (auto _ : state) {
        QList<CalendarEvent> events = input;
        Orderings::sortEventsByKey(events);
        benchmark::DoNotOptimize(events.data());
    }
}
BENCHMARK(BM_EventsByKeyPlainOrder)->Arg(5000);

void BM_EventsByKeyUtf16Order(benchmark::State& state) {
    const QList<CalendarEvent> input = shuffledEvents(int(state.range(0)));
    for (auto _ : state) {
        // Sorting the shared copy detaches it, so input stays shuffled for the next round. Both
        // key benchmarks pay for that copy inside the timing.
        QList<CalendarEvent> events = input;
        std::stable_sort(events.begin(), events.end(),
                         [](const CalendarEvent& a, const CalendarEvent& b) { return a.id < b.id; });
        benchmark::DoNotOptimize(events.data());
    }
}
BENCHMARK(BM_EventsByKeyUtf16Order)->Arg(5000);

void BM_EventsByStart(benchmark::State& state) {
    const QList<CalendarEvent> input = shuffledEvents(int(state.range(0)));
    for (auto _ : state) {
        QList<CalendarEvent> events = input;
        Orderings::sortEventsByStart(events);
        benchmark::DoNotOptimize(events.data());
    }
}
BENCHMARK(BM_EventsByStart)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();

// The local free-slot finder.
// Goal: under 1 ms a call for 25 people's busy times over five days (2,000
// intervals, some overlapping, in no order), beside the same call with none.

#include "Services/Providers/CalendarWriter.h"
#include "Support/Calendar.h"
#include "Views/Main/NewEventSheet/SlotFinder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The working week of 13 January 2025 in the user's zone.
const Calendar& calendar() {
    static const Calendar cal = Calendar::current();
    return cal;
}
QDateTime on(int day, int minute) {
    return calendar().date(QDate(2025, 1, 13).addDays(day), QTime(minute / 60, minute % 60));
}

// 25 people × 80 meetings of 15 minutes to 2 hours between 08:00 and 19:00
// of the five days, shuffled.
QList<calendarwriter::BusyInterval> busyWeek() {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> day(0, 4), start(8 * 4, 18 * 4), quarters(1, 8);
    QList<calendarwriter::BusyInterval> out;
    out.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        const QDateTime s = on(day(random), 15 * start(random));
        out.append({s, s.addSecs(qint64(quarters(random)) * 900)});
    }
    return out;
}

void run(benchmark::State& state, const QList<calendarwriter::BusyInterval>& busy) {
    const QDateTime near = on(1, 10 * 60);
    const QDateTime from = on(1, 8 * 60);
    const QDateTime to = calendar().startOfDay(on(6, 0));
    for (auto _ : state) {
        QList<QDateTime> picks = SlotFinder::suggest(busy, 1800, near, from, to, 4);
        benchmark::DoNotOptimize(picks.data());
    }
}

void BM_SuggestBusyWeek(benchmark::State& state) { run(state, busyWeek()); }
BENCHMARK(BM_SuggestBusyWeek)->Unit(benchmark::kMicrosecond);

void BM_SuggestFreeWeek(benchmark::State& state) { run(state, {}); }
BENCHMARK(BM_SuggestFreeWeek)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

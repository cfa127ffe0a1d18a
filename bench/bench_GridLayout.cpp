// The day column's overlap layout.
// Goal: under 1 µs per event for a day of 200 overlapping events (under 200 µs a
// layout), growing as n log n: the 1000-event run costs about 5 × (1000/200)
// times the 200-event one at most, not 25 ×.

#include "Models/GridBlock.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A busy day: events of 15 minutes to 4 hours between 07:00 and 20:00, every one
// overlapping several others, with long blocks that hold nested ones.
QList<GridBlock> busyDay(int n) {
    std::mt19937 random(15);
    std::uniform_int_distribution<int> slot(0, 52), quarters(1, 16);
    const QDateTime morning = QDateTime(QDate(2025, 1, 14), QTime(7, 0), Qt::UTC);
    QList<GridBlock> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        CalendarEvent e;
        e.id = QStringLiteral("ana@example.com|primary|evt%1").arg(i);
        e.title = QStringLiteral("Event %1").arg(i);
        e.start = morning.addSecs(qint64(slot(random)) * 900);
        e.end = e.start.addSecs(qint64(quarters(random)) * 900);
        out.append(GridBlock(e));
    }
    return out;
}

void BM_LayoutBlocks(benchmark::State& state) {
    const QList<GridBlock> blocks = busyDay(int(state.range(0)));
    for (auto _ : state) {
        QList<PositionedBlock> placed = layoutBlocks(blocks, 24.0 / 56 * 3600);
        benchmark::DoNotOptimize(placed.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutBlocks)->Arg(20)->Arg(200)->Arg(1000)->Arg(5000)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();

// The first-run ribbon, baked off the main thread whenever the window's size,
// appearance or scale settles: how long one window-sized bake takes.
#include "Views/Onboarding/Rings/RibbonBake.h"

#include <benchmark/benchmark.h>

namespace {

void bakeWindow(benchmark::State& state) {
    const double width = double(state.range(0));
    const double height = double(state.range(1));
    const double scale = double(state.range(2));
    for (auto _ : state) {
        auto baked = ob::Rings::bakeRibbon(width, height, scale, ob::Rings::Palette::light(), ob::Rings::Params{});
        benchmark::DoNotOptimize(baked);
    }
    state.SetItemsProcessed(state.iterations() * qint64(width * scale) * qint64(height * scale));
}

}  // namespace

// The main window's default size, at scale 1 and 2, and a large window at 2.
BENCHMARK(bakeWindow)->Args({1400, 880, 1})->Args({1400, 880, 2})->Args({2560, 1440, 2})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

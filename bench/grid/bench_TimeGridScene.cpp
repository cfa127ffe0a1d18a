// Creating the time grid on a week of 300 events and drawing its first frame,
// against the same on an empty week, in the same run (the fixture store, its
// week made busy). Goal: the busy week costs at most a few times the empty one;
// the layout itself is bench_GridLayout's. Run under an X server (xvfb-run) or
// offscreen.

#include "FixtureBench.h"
#include "Store/Navigation/CalendarNavigation.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

using qmlscene::engine;

using qmlscene::reachable;

void createGrid(benchmark::State& state, const QDateTime& week) {
    fixture->store().navigationPart()->jump(week);
    QQmlComponent component(engine());
    if (!loadTimeGrid(component, state)) return;
    qsizetype objects = 0;
    qsizetype cards = 0;
    double heapBytes = 0;
    // Shown, so that the grid is laid out (its columns make their cards then).
    QQuickWindow window;
    window.resize(1400, 880);
    window.show();
    qmlscene::drawFrame(window);
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (item) item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        qmlscene::drawFrame(window);
        benchmark::DoNotOptimize(item);
        state.PauseTiming();
        heapBytes += double(mallinfo2().uordblks) - double(heapBefore);
        const QSet<QObject*> all = reachable(object.get());
        objects = all.size();
        cards = std::count_if(all.begin(), all.end(),
                              [](const QObject* o) { return o->objectName().startsWith(QLatin1String("card:")); });
        state.ResumeTiming();
    }
    // What a card costs in objects: the whole grid's over its cards.
    state.counters["objects"] = double(objects);
    state.counters["cards"] = double(cards);
    // What the grid keeps on the C heap once made (the script engine's own heap aside).
    state.counters["heap_KiB"] = state.iterations() ? heapBytes / double(state.iterations()) / 1024 : 0;
}

void BM_EmptyWeekGrid(benchmark::State& state) { createGrid(state, fixture->fixture().now.addDays(7 * 52 * 5)); }

void BM_BusyWeekGrid(benchmark::State& state) { createGrid(state, fixture->fixture().now); }

}  // namespace

BENCHMARK(BM_EmptyWeekGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyWeekGrid)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The frame is drawn on the main thread: its nodes are counted in the main heap.
    qputenv("QSG_RENDER_LOOP", "basic");
    return runWithFixture(argc, argv, FixtureStore::Variant::busyWeek, fixture);
}

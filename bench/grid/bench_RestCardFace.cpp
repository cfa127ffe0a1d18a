// What the resting cards' faces cost, made and drawn: the time grid on the
// fixture's busy week against the same grid on an empty week, in the same run,
// each made and then drawn in a shown window. Counters: the making's time
// (the faces' layout included), the first frame's time (the faces' nodes made,
// synchronised and rendered) and the heap kept once drawn; the busy week's
// over the empty one's, divided by its cards, is what a card costs. Rendering
// is on the main thread so the heap counted is the one the nodes live in. Run
// under an X server (xvfb-run).

#include "FixtureBench.h"
#include "Store/Navigation/CalendarNavigation.h"

#include <QElapsedTimer>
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

using qmlscene::drawFrame;

void drawGrid(benchmark::State& state, const QDateTime& week) {
    fixture->store().navigationPart()->jump(week);
    QQmlComponent component(qmlscene::engine());
    if (!loadTimeGrid(component, state)) return;
    QQuickWindow window;
    window.resize(1400, 880);
    window.show();
    drawFrame(window);

    double makeSeconds = 0;
    double frameSeconds = 0;
    double heapBytes = 0;
    qsizetype cards = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t heapBefore = mallinfo2().uordblks;
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (item) item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
        makeSeconds += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        drawFrame(window);
        frameSeconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        heapBytes += double(mallinfo2().uordblks) - double(heapBefore);
        const QSet<QObject*> all = qmlscene::reachable(object.get());
        cards = std::count_if(all.begin(), all.end(),
                              [](const QObject* o) { return o->objectName().startsWith(QLatin1String("card:")); });
        object.reset();
        drawFrame(window);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = state.iterations() ? double(state.iterations()) : 1;
    state.counters["cards"] = double(cards);
    state.counters["make_ms"] = makeSeconds * 1e3 / n;
    state.counters["frame_ms"] = frameSeconds * 1e3 / n;
    state.counters["heap_KiB"] = heapBytes / 1024 / n;
}

void BM_EmptyWeekDrawn(benchmark::State& state) { drawGrid(state, fixture->fixture().now.addDays(7 * 52 * 5)); }

void BM_BusyWeekDrawn(benchmark::State& state) { drawGrid(state, fixture->fixture().now); }

}  // namespace

BENCHMARK(BM_EmptyWeekDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BusyWeekDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    // The frame is drawn on the main thread: its nodes are counted in the main heap.
    qputenv("QSG_RENDER_LOOP", "basic");
    return runWithFixture(argc, argv, FixtureStore::Variant::busyWeek, fixture);
}

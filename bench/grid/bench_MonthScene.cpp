// The switch to the month layout: making the calendar page's strip of month
// pages (the shown month and its two neighbours) on the fixture's month, and
// drawing the first picture of it. Goal: the shown month is on screen within a
// tenth of a second on the software renderer, the first time too; the
// neighbours, which only a swipe brings into view, never hold it back. Run
// under an X server (xvfb-run), with QT_QUICK_BACKEND=software for the
// software renderer.

#include "FixtureBench.h"
#include "Store/Navigation/CalendarNavigation.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

using qmlscene::engine;

qsizetype objectCount(QObject* root) { return qmlscene::reachable(root).size(); }

// The month pages as the calendar page lays them out: the shown month fills the
// view, its neighbours lie beside it, out of view.
constexpr auto kStrip = R"(
import QtQuick
import Plenwick.Core
import Plenwick.Views
Item {
    width: 1400; height: 780
    Repeater {
        model: Store.navigation.monthStrip.days
        delegate: MonthView {
            required property var modelData
            required property int index
            x: (index - Store.navigation.monthStrip.lead) * 1400
            width: 1400; height: 780
            month: modelData
            inView: index === Store.navigation.monthStrip.lead
        }
    }
}
)";

// Month pages whose week rows are made (found through child items: a
// repeater's delegates are not its children as objects).
int madeMonths(QQuickItem* root) {
    int made = 0;
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeLast();
        if (item->objectName() == QLatin1String("monthWeeks") && item->property("item").value<QQuickItem*>()) ++made;
        todo.append(item->childItems());
    }
    return made;
}

// From the switch to the month layout to its first picture (the shown month's
// days drawn), and on to the neighbours made after it.
// The first time also loads the views' types, as the program's first switch does.
void switchToMonth(benchmark::State& state, bool justSwitched) {
    CalendarNavigation& navigation = *fixture->store().navigationPart();
    navigation.jump(fixture->fixture().now);
    QQmlComponent component(engine());
    component.setData(kStrip, QUrl());
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    qsizetype objects = 0;
    double making = 0;
    double drawing = 0;
    double neighbours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        navigation.setMode(CalendarMode::week);
        QQuickWindow window;
        window.resize(1400, 780);
        window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        navigation.setMode(CalendarMode::month);
        // A page made long after the switch (paging to another month) makes all three months at once.
        if (!justSwitched) {
            state.PauseTiming();
            fixture->clock().advance(std::chrono::seconds(1));
            state.ResumeTiming();
        }
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (item) item->setParentItem(window.contentItem());
        making += double(timer.nsecsElapsed()) / 1e6;
        const qint64 made = timer.nsecsElapsed();
        // The first picture, with every shown cell's text laid out and drawn.
        const QImage picture = window.grabWindow();
        benchmark::DoNotOptimize(picture.constBits());
        drawing += double(timer.nsecsElapsed() - made) / 1e6;

        state.PauseTiming();
        QElapsedTimer rest;
        rest.start();
        window.contentItem()->update();
        while (item && madeMonths(item) < 3 && rest.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        neighbours += double(rest.nsecsElapsed()) / 1e6;
        objects = objectCount(object.get());
        object.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["make_ms"] = benchmark::Counter(making, benchmark::Counter::kAvgIterations);
    state.counters["draw_ms"] = benchmark::Counter(drawing, benchmark::Counter::kAvgIterations);
    // Until the months beside it are made too (not part of the time above).
    state.counters["all_ms"] = benchmark::Counter(neighbours, benchmark::Counter::kAvgIterations);
}

void BM_FirstSwitchToMonth(benchmark::State& state) { switchToMonth(state, true); }
void BM_SwitchToMonth(benchmark::State& state) { switchToMonth(state, true); }
void BM_MonthPagesAtOnce(benchmark::State& state) { switchToMonth(state, false); }

}  // namespace

// Registered first, so that it runs first: once, with nothing loaded yet.
BENCHMARK(BM_FirstSwitchToMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SwitchToMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthPagesAtOnce)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture); }

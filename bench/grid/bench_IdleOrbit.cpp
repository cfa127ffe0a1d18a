// An idle, focused window with the side column's "Nothing needs you" orbit:
// the process's own CPU time while the orbit plays its pulses after the window
// is shown, and then per minute while it idles at rest (goal: at most 0.3 CPU
// seconds a minute, 0.5 % of a core), with the frames drawn in each stretch.
// Wall time, not a hand-moved clock: what an idle user's machine spends.
// PLENWICK_IDLE_SECONDS sets the resting stretch (20 s unless given). Run under
// an X server (xvfb-run), on the fixture store; the window counts as active,
// as a focused one does (a bare X server has no window manager to focus it).

#include "FixtureBench.h"

#include "Views/Kit/KitClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

// The week's window with the side column's orbit where the column shows it.
constexpr auto kOrbit = R"(
import QtQuick
import Plenwick.Kit
import Plenwick.Views
Window {
    width: 1400; height: 880; color: V8.canvas
    property alias orbit: orbit
    Rectangle {
        anchors.right: parent.right
        width: 360; height: parent.height
        color: V8.side
        PlenwickEmptyOrbit { id: orbit; y: 120; width: parent.width; availability: "on" }
    }
}
)";

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void idleFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_IdleFocusedOrbit(benchmark::State& state) {
    const double restSeconds = qEnvironmentVariableIsSet("PLENWICK_IDLE_SECONDS")
                                   ? qEnvironmentVariable("PLENWICK_IDLE_SECONDS").toDouble()
                                   : 20.0;
    QQmlComponent component(qmlscene::engine());
    component.setData(kOrbit, QUrl());
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    KitClock::instance().setWindowsActiveOverride(true);
    for (auto _ : state) {
        std::unique_ptr<QObject> object(component.create());
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        int frames = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
        window->show();
        window->requestActivate();
        qmlscene::drawFrame(*window);
        const double run = object->property("orbit").value<QObject*>()->property("model").value<QObject*>()
                               ->property("ambientRun").toDouble();

        // The arrival and the orbit's pulses, with two seconds to spare.
        const double runStart = processCpuSeconds();
        const int runFrames = frames;
        idleFor(run + 2);
        const double runCpu = processCpuSeconds() - runStart;
        const int playedFrames = frames - runFrames;

        QElapsedTimer wall;
        wall.start();
        const double restStart = processCpuSeconds();
        const int restFrames = frames;
        idleFor(restSeconds);
        const double restCpu = processCpuSeconds() - restStart;
        const double restWall = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(restWall);

        state.counters["run_cpu_s"] = runCpu;
        state.counters["run_frames"] = playedFrames;
        state.counters["rest_cpu_s_per_min"] = restCpu / restWall * 60;
        state.counters["rest_core_pct"] = restCpu / restWall * 100;
        state.counters["rest_frames"] = frames - restFrames;
        window->hide();
        object.reset();
        QCoreApplication::processEvents();
    }
    KitClock::instance().setWindowsActiveOverride(std::nullopt);
}

}  // namespace

BENCHMARK(BM_IdleFocusedOrbit)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture); }

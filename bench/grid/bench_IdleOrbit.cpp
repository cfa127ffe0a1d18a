// Idle, focused windows in the states a user leaves them in: the week's side
// column with the "Nothing needs you" orbit (listening), the week with the
// side column's cards and a proposal on the grid, the chat idle with its
// rotating placeholder, the assistant page, Today, Tasks and Settings. For
// each, the process's own CPU time while the arrival and the ambient motion
// play after the window is shown, and then per minute while it idles at rest
// (goal: at most 0.3 CPU seconds a minute, 0.5 % of a core), with the frames
// drawn in each stretch. Wall time, not a hand-moved clock: what an idle
// user's machine spends. PLENWICK_IDLE_SECONDS sets the resting stretch (20 s
// unless given), PLENWICK_IDLE_RUN_SECONDS the played stretch (each scene's
// own unless given: the orbit's pulses and 2 s, 45 s where the composer's hint
// rotates). Run under an X server (xvfb-run), on the fixture store; the window
// counts as active, as a focused one does (a bare X server has no window
// manager to focus it).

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

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

// The side column's orbit where the column shows it.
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

// A view where the shell places it, with a shell state of its own: `%1` is
// the view, `%2` what the shell shows.
constexpr auto kShellScene = R"(
import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
Window {
    width: 1400; height: 880; color: V8.canvas
    ShellState { id: sceneShell; panelOpen: true; %2 }
    Item {
        anchors.fill: parent
        ShellLink.provide: sceneShell
        %1
    }
}
)";

// The week with the side column beside it.
constexpr auto kWeekAndColumn = R"(
        TimeGridView { width: parent.width - 380; height: parent.height; strip: Store.navigation.gridStrip; startHour: 8 }
        PlenwickInspector { x: parent.width - 380; width: 380; height: parent.height; shell: sceneShell }
)";

struct Scene {
    const char* name;
    QByteArray source;
    // How long its arrival and ambient motion are given to play, seconds.
    double run;
};

QByteArray shellScene(const char* view, const char* shell) {
    return QString::fromLatin1(kShellScene).arg(QString::fromLatin1(view), QString::fromLatin1(shell)).toUtf8();
}

std::vector<Scene> scenes() {
    return {
        {"orbit", QByteArray(kOrbit), 0},
        {"proposal", shellScene(kWeekAndColumn, "panelTab: ShellState.NeedsYou"), 45},
        {"chatIdle", shellScene(kWeekAndColumn, "panelTab: ShellState.Chat"), 45},
        {"assistantPage", shellScene("PlenwickPage { anchors.fill: parent }", "page: ShellState.Plenwick"), 45},
        {"today", shellScene("TodayPage { anchors.fill: parent }", "page: ShellState.Today"), 6},
        {"tasks", shellScene("TasksPage { anchors.fill: parent }", "page: ShellState.Tasks"), 6},
        {"settings", shellScene("SettingsView { anchors.fill: parent }", ""), 6},
    };
}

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

double secondsFrom(const char* variable, double fallback) {
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable).toDouble() : fallback;
}

void BM_IdleFocused(benchmark::State& state, const Scene& scene) {
    const double restSeconds = secondsFrom("PLENWICK_IDLE_SECONDS", 20.0);
    QQmlComponent component(qmlscene::engine());
    component.setData(scene.source, QUrl());
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    KitClock::instance().setWindowsActiveOverride(true);
    for (auto _ : state) {
        std::unique_ptr<QObject> object(component.create());
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        if (!window) {
            state.SkipWithError(qPrintable(component.errorString()));
            break;
        }
        int frames = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
        window->show();
        window->requestActivate();
        qmlscene::drawFrame(*window);
        double run = scene.run;
        if (auto* orbit = object->property("orbit").value<QObject*>())
            run = std::max(run, orbit->property("model").value<QObject*>()->property("ambientRun").toDouble() + 2);
        run = secondsFrom("PLENWICK_IDLE_RUN_SECONDS", run);

        // The arrival and the ambient motion's plays.
        const double runStart = processCpuSeconds();
        const int runFrames = frames;
        idleFor(run);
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

        state.counters["run_s"] = run;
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

int main(int argc, char** argv) {
    for (const Scene& scene : scenes())
        benchmark::RegisterBenchmark((std::string("BM_IdleFocused/") + scene.name).c_str(), BM_IdleFocused, scene)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture);
}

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
// manager to focus it), and as drawn in software where the program's would be
// (OpenGL on llvmpipe too).
//
// BM_Action: what a user's action costs in the week with the side column in
// the shell's content panel: closing the column, opening it again, and the
// window losing and then regaining the focus (there and over the orbit). Each reports the CPU time and
// frames from the action until a second passes without a frame (goal: at most
// 0.5 CPU seconds an action), with the time of its last frame.
// PLENWICK_IDLE_CHANGES=1 lists on stderr, for every frame drawn, the items
// the scene graph redrew and what changed in each: what keeps a window drawing.

#include "FixtureBench.h"

#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>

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

// The week and the side column in the shell's content panel, as the main window has them.
constexpr auto kPanelScene = R"(
import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
Window {
    width: 1400; height: 880; color: V8.canvas
    property alias shell: sceneShell
    ShellState { id: sceneShell; panelOpen: true; page: ShellState.Calendar }
    Item {
        anchors.fill: parent
        ShellLink.provide: sceneShell
        ContentPanel {
            anchors.fill: parent
            pages: ({ calendar: calendarPage })
            plenwickInspector: Component { PlenwickInspector {} }
        }
    }
    Component {
        id: calendarPage
        CalendarView {
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }
}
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

// Lists, for every frame, the items the scene graph redraws in it and what
// changed in each (PLENWICK_IDLE_CHANGES), read from the window's list of
// dirty items while the main thread waits for the synchronisation.
class ChangeLister {
public:
    explicit ChangeLister(QQuickWindow& window) : m_window(window) {
        m_clock.start();
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { collect(); }, Qt::DirectConnection);
    }
    void frame() {
        QStringList changed;
        {
            QMutexLocker lock(&m_mutex);
            changed.swap(m_changed);
        }
        changed.removeDuplicates();
        fprintf(stderr, "frame at %.3f s: %lld items changed: %s\n", double(m_clock.elapsed()) / 1000,
                qlonglong(changed.size()), qPrintable(changed.mid(0, 12).join(u", ")));
    }

private:
    void collect() {
        QStringList changed;
        for (QQuickItem* item = QQuickWindowPrivate::get(&m_window)->dirtyItemList; item;
             item = QQuickItemPrivate::get(item)->nextDirtyItem) {
            QString name = QString::fromLatin1(item->metaObject()->className());
            if (!item->objectName().isEmpty()) name += u'(' + item->objectName() + u')';
            for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
                if (!up->objectName().isEmpty()) {
                    name += QStringLiteral(" in ") + up->objectName();
                    break;
                }
            changed << name + u' ' + QQuickItemPrivate::get(item)->dirtyToString();
        }
        QMutexLocker lock(&m_mutex);
        m_changed += changed;
    }
    QQuickWindow& m_window;
    QMutex m_mutex;
    QStringList m_changed;
    QElapsedTimer m_clock;
};

// Counts the window's frames, listing what changed in each when asked to.
void countFrames(QQuickWindow& window, int& frames) {
    std::shared_ptr<ChangeLister> lister;
    if (qEnvironmentVariableIntValue("PLENWICK_IDLE_CHANGES") == 1) lister = std::make_shared<ChangeLister>(window);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames, lister] {
        ++frames;
        if (lister) lister->frame();
    });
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

// Compiles the scene, its windows counted as active from then on; false (and
// the case skipped) when it does not compile.
bool compileScene(benchmark::State& state, QQmlComponent& component, const QByteArray& source) {
    // The renderer is known before the first scene is made, as in the program,
    // which makes its content after its window's first frame.
    static const bool rendererKnown = [] {
        QQuickWindow window;
        KitAppearance::instance().watchRenderer(&window);
        window.resize(64, 64);
        window.show();
        qmlscene::drawFrame(window);
        QCoreApplication::processEvents();
        return true;
    }();
    Q_UNUSED(rendererKnown);
    component.setData(source, QUrl());
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return false;
    }
    KitClock::instance().setWindowsActiveOverride(true);
    return true;
}

// Makes the scene's window, shows it focused and waits for its first frame;
// null (and the case skipped) when the scene makes no window.
QQuickWindow* showScene(benchmark::State& state, QQmlComponent& component, std::unique_ptr<QObject>& object,
                        int& frames) {
    object.reset(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return nullptr;
    }
    // Drawn in software where the program would be (OpenGL on a software rasteriser too).
    KitAppearance::instance().watchRenderer(window);
    countFrames(*window, frames);
    window->show();
    window->requestActivate();
    qmlscene::drawFrame(*window);
    return window;
}

void BM_IdleFocused(benchmark::State& state, const Scene& scene) {
    const double restSeconds = secondsFrom("PLENWICK_IDLE_SECONDS", 20.0);
    QQmlComponent component(qmlscene::engine());
    if (!compileScene(state, component, scene.source)) return;
    for (auto _ : state) {
        int frames = 0;
        std::unique_ptr<QObject> object;
        QQuickWindow* window = showScene(state, component, object, frames);
        if (!window) break;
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

// Runs the event loop until `quiet` seconds pass without a frame (at most
// `limit` seconds); returns the seconds from the start to the last frame.
double untilQuiet(int& frames, double quiet, double limit) {
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    int seen = frames;
    while (clock.elapsed() < limit * 1000) {
        idleFor(0.05);
        if (frames != seen) {
            seen = frames;
            last = double(clock.elapsed()) / 1000;
        } else if (double(clock.elapsed()) / 1000 - last >= quiet) {
            break;
        }
    }
    return last;
}

enum class Action { closeColumn, openColumn, focusChange };

void BM_Action(benchmark::State& state, Action action, const char* source) {
    QQmlComponent component(qmlscene::engine());
    if (!compileScene(state, component, QByteArray(source))) return;
    for (auto _ : state) {
        int frames = 0;
        std::unique_ptr<QObject> object;
        QQuickWindow* window = showScene(state, component, object, frames);
        if (!window) break;
        QObject* shell = object->property("shell").value<QObject*>();
        // The scene's arrivals and ambient runs play out before the action.
        untilQuiet(frames, 2, 60);
        if (action == Action::openColumn) {
            shell->setProperty("panelOpen", false);
            untilQuiet(frames, 2, 60);
        } else if (action == Action::focusChange) {
            KitClock::instance().setWindowsActiveOverride(false);
            untilQuiet(frames, 2, 60);
        }

        const double start = processCpuSeconds();
        const int before = frames;
        switch (action) {
        case Action::closeColumn: shell->setProperty("panelOpen", false); break;
        case Action::openColumn: shell->setProperty("panelOpen", true); break;
        case Action::focusChange: KitClock::instance().setWindowsActiveOverride(true); break;
        }
        const double last = untilQuiet(frames, 1, 60);
        // The second of quiet that proves the end costs next to nothing, and is counted.
        state.counters["cpu_s"] = processCpuSeconds() - start;
        state.counters["frames"] = frames - before;
        state.counters["last_frame_s"] = last;
        state.SetIterationTime(last);
        window->hide();
        object.reset();
        QCoreApplication::processEvents();
        KitClock::instance().setWindowsActiveOverride(true);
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
    struct ActionCase {
        const char* name;
        Action action;
        const char* source;
    };
    for (const ActionCase& a : {ActionCase{"closeColumn", Action::closeColumn, kPanelScene},
                                ActionCase{"openColumn", Action::openColumn, kPanelScene},
                                ActionCase{"focusChange", Action::focusChange, kPanelScene},
                                ActionCase{"focusChange/orbit", Action::focusChange, kOrbit}})
        benchmark::RegisterBenchmark((std::string("BM_Action/") + a.name).c_str(), BM_Action, a.action, a.source)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture);
}

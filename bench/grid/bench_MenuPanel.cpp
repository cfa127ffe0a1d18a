// The menu-bar panel opened on the fixture's Tuesday, from the moment it is
// asked for to its first frame, against a bare frameless window 360 wide opened
// the same way in the same run. The first opening makes the panel's window in
// an engine whose main window is up, on the calendar, as after a launch; the
// panel's own views are not loaded yet (goal: at most 3 times the bare
// window's). A later opening shows the window made before (goal: at most 1.5
// times). Run under an X server (xvfb-run).

#include "FixtureBench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

namespace {

FixtureStore* fixture = nullptr;

constexpr auto kBare = R"(
import QtQuick
import Plenwick.Kit
Window {
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360; height: 600; color: V8.canvas
}
)";

// As the program's menu-bar scene makes it.
constexpr auto kPanel = R"(
import QtQuick
import Plenwick.Kit
import Plenwick.Views
Window {
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360; height: view.implicitHeight; color: MenuTone.solidGlass
    MenuBarView { id: view; anchors.fill: parent }
}
)";

// The main window as the program fills it after a launch.
constexpr auto kMainWindow = R"(
import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
Window {
    width: 1400; height: 880; flags: Qt.Window | Qt.FramelessWindowHint; color: V8.canvas
    MainWindow {
        anchors.fill: parent
        pages: ({ calendar: calendarPage })
    }
    Component {
        id: calendarPage
        CalendarView {
            trailingClearance: 40
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }
}
)";

struct Launched {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> mainWindow;
};

// An engine with the main window up and drawn.
Launched launched() {
    Launched l;
    l.engine = std::make_unique<QQmlEngine>();
    l.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent main(l.engine.get());
    main.setData(kMainWindow, QUrl());
    l.mainWindow.reset(main.create());
    if (auto* window = qobject_cast<QQuickWindow*>(l.mainWindow.get())) {
        window->show();
        qmlscene::drawFrame(*window);
        qmlscene::drawFrame(*window);
    }
    return l;
}

// Where an opening's time went, milliseconds summed over the passes.
struct Phases {
    double compile = 0;  // the window's types loaded
    double create = 0;   // its objects made
    double frame = 0;    // shown, until its first frame is on screen
};

// Makes the window `source` describes, shows it and waits for its first frame;
// none (and the benchmark skipped) when it cannot be made.
std::unique_ptr<QObject> openWindow(QQmlEngine* engine, const char* source, benchmark::State& state,
                                    Phases* phases = nullptr) {
    QElapsedTimer step;
    step.start();
    QQmlComponent component(engine);
    component.setData(source, QUrl());
    if (phases) phases->compile += double(step.nsecsElapsed()) / 1e6;
    step.restart();
    std::unique_ptr<QObject> object(component.create());
    if (phases) phases->create += double(step.nsecsElapsed()) / 1e6;
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return nullptr;
    }
    step.restart();
    window->show();
    window->requestActivate();
    qmlscene::drawFrame(*window);
    if (phases) phases->frame += double(step.nsecsElapsed()) / 1e6;
    return object;
}

void report(benchmark::State& state, const Phases& p) {
    const double n = double(state.iterations());
    state.counters["compile_ms"] = p.compile / n;
    state.counters["create_ms"] = p.create / n;
    state.counters["frame_ms"] = p.frame / n;
}

// Each pass opens the window for the first time, in an engine of its own.
void firstOpening(benchmark::State& state, const char* source) {
    Phases phases;
    for (auto _ : state) {
        state.PauseTiming();
        Launched app = launched();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QObject> object = openWindow(app.engine.get(), source, state, &phases);
        if (!object) return;
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        object.reset();
        app.mainWindow.reset();
        QCoreApplication::processEvents();
    }
    report(state, phases);
}

// The window made once; each pass shows it again after it was hidden.
void laterOpening(benchmark::State& state, const char* source) {
    std::unique_ptr<QObject> object = openWindow(qmlscene::engine(), source, state);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) return;
    double showing = 0;
    for (auto _ : state) {
        window->hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->show();
        window->requestActivate();
        showing += double(timer.nsecsElapsed()) / 1e6;
        qmlscene::drawFrame(*window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // The show calls themselves; the rest is waiting for the frame.
    state.counters["show_ms"] = showing / double(state.iterations());
    state.counters["height"] = window->height();
    window->hide();
}

void BM_FirstOpeningBareWindow(benchmark::State& state) { firstOpening(state, kBare); }
void BM_FirstOpeningPanel(benchmark::State& state) { firstOpening(state, kPanel); }
void BM_LaterOpeningBareWindow(benchmark::State& state) { laterOpening(state, kBare); }
void BM_LaterOpeningPanel(benchmark::State& state) { laterOpening(state, kPanel); }

}  // namespace

BENCHMARK(BM_FirstOpeningBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstOpeningPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaterOpeningBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LaterOpeningPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    // The texture atlas the program's windows draw with (its main() sets it):
    // a new window allocates one on its first frame.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture);
}

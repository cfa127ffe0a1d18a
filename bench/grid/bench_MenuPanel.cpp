// The menu-bar panel opened on the fixture's Tuesday, from the moment it is
// asked for to its first frame, against a bare frameless window 360 wide opened
// the same way in the same run. The first opening makes the panel's window in
// an engine whose main window is up, on the calendar, as after a launch; the
// panel's own views are not loaded yet (goal: at most 3 times the bare
// window's). A later opening shows again the window made and looked at before
// (goal: at most 1.5 times). Run under an X server (xvfb-run).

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

#include <atomic>
#include <ctime>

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
    MenuBarView { id: view; anchors.fill: parent; windowIsGlass: true }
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
    // The main thread's own time loading and making, which other programs on a
    // busy machine do not stretch as they do the clock.
    double makeCpu = 0;
};

// The main thread's processor time, milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Waits for the window's next frame and gives when it was swapped onto the
// screen, on `clock`: taken on the render thread as the frame goes out, so
// what the window's own handlers of that frame run afterwards does not count.
qint64 frameSwappedAt(QQuickWindow& window, const QElapsedTimer& clock) {
    std::atomic<qint64> swapped{-1};
    const auto taken = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            qint64 none = -1;
            swapped.compare_exchange_strong(none, clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    qmlscene::drawFrame(window);
    QObject::disconnect(taken);
    const qint64 at = swapped.load();
    return at >= 0 ? at : clock.nsecsElapsed();
}

// Makes the window `source` describes, shows it and waits for its first frame;
// none (and the benchmark skipped) when it cannot be made. `drawnAt` is when
// that frame went out, on `clock`.
std::unique_ptr<QObject> openWindow(QQmlEngine* engine, const char* source, benchmark::State& state,
                                    const QElapsedTimer& clock, qint64* drawnAt = nullptr, Phases* phases = nullptr) {
    qint64 mark = clock.nsecsElapsed();
    // Adds the time since the last mark to the phase `field`.
    const auto lap = [&](double Phases::*field) {
        const qint64 now = clock.nsecsElapsed();
        if (phases) phases->*field += double(now - mark) / 1e6;
        mark = now;
    };
    const double cpuAtStart = threadCpuMs();
    QQmlComponent component(engine);
    component.setData(source, QUrl());
    lap(&Phases::compile);
    std::unique_ptr<QObject> object(component.create());
    lap(&Phases::create);
    if (phases) phases->makeCpu += threadCpuMs() - cpuAtStart;
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return nullptr;
    }
    window->show();
    window->requestActivate();
    const qint64 at = frameSwappedAt(*window, clock);
    if (phases) phases->frame += double(at - mark) / 1e6;
    if (drawnAt) *drawnAt = at;
    return object;
}

void report(benchmark::State& state, const Phases& p) {
    const double n = double(state.iterations());
    state.counters["compile_ms"] = p.compile / n;
    state.counters["create_ms"] = p.create / n;
    state.counters["frame_ms"] = p.frame / n;
    state.counters["make_cpu_ms"] = p.makeCpu / n;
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
        qint64 drawnAt = 0;
        std::unique_ptr<QObject> object = openWindow(app.engine.get(), source, state, timer, &drawnAt, &phases);
        if (!object) return;
        state.SetIterationTime(double(drawnAt) / 1e9);
        object.reset();
        app.mainWindow.reset();
        QCoreApplication::processEvents();
    }
    report(state, phases);
}

// The window made once and looked at while its entrance plays, as a user's
// first opening goes; each pass shows it again after it was hidden.
void laterOpening(benchmark::State& state, const char* source) {
    QElapsedTimer made;
    made.start();
    std::unique_ptr<QObject> object = openWindow(qmlscene::engine(), source, state, made);
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) return;
    // The last piece starts 0.44 s in and settles within a second after that.
    QElapsedTimer looking;
    looking.start();
    while (looking.elapsed() < 1500) qmlscene::drawFrame(*window);
    double showing = 0;
    for (auto _ : state) {
        window->hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->show();
        window->requestActivate();
        showing += double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(frameSwappedAt(*window, timer)) / 1e9);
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

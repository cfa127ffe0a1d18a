// The settings window: opening it to its first frame on the General page,
// against a bare window opened the same way in the same run (goal: at most
// 1.5 times as long), and making each page of the window on its own (goal: at
// most 12 ms, so building one every 45 ms ahead of use never drops a frame).
// Run under an X server (xvfb-run), on the fixture store.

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
Window { width: 920; height: 660; color: V8.canvas }
)";

constexpr auto kSettings = R"(
import QtQuick
import Plenwick.Kit
import Plenwick.Views
Window {
    width: 920; height: 660; color: V8.canvas
    SettingsView {
        anchors.fill: parent
        pages: ({ general: generalPage })
    }
    Component { id: generalPage; GeneralSettings {} }
}
)";

// Compiles `source`; skips the benchmark when it does not compile.
bool compile(QQmlComponent& component, const QByteArray& source, benchmark::State& state) {
    component.setData(source, QUrl());
    if (component.isReady()) return true;
    state.SkipWithError(qPrintable(component.errorString()));
    return false;
}

// Makes the window, shows it and waits for its first frame; each pass makes a new one.
void openWindow(benchmark::State& state, const char* source) {
    QQmlComponent component(qmlscene::engine());
    if (!compile(component, source, state)) return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QObject> object(component.create());
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        window->show();
        qmlscene::drawFrame(*window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        window->hide();
        object.reset();
        QCoreApplication::processEvents();
    }
}

void BM_OpenBareWindow(benchmark::State& state) { openWindow(state, kBare); }
void BM_OpenSettingsOnGeneral(benchmark::State& state) { openWindow(state, kSettings); }

// One page made in a shown window, as the router builds it ahead: created and
// laid out, without the frame.
void makePage(benchmark::State& state, const char* type) {
    QQmlComponent host(qmlscene::engine());
    host.setData("import QtQuick\nWindow { width: 920; height: 660; visible: true }\n", QUrl());
    std::unique_ptr<QObject> windowObject(host.create());
    auto* window = qobject_cast<QQuickWindow*>(windowObject.get());
    if (!window) {
        state.SkipWithError(qPrintable(host.errorString()));
        return;
    }
    qmlscene::drawFrame(*window);
    QQmlComponent component(qmlscene::engine());
    if (!compile(component, QByteArray("import QtQuick\nimport Plenwick.Views\n") + type + " { width: 720 }\n", state))
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* page = qobject_cast<QQuickItem*>(component.beginCreate(qmlscene::engine()->rootContext()));
        page->setParentItem(window->contentItem());
        component.completeCreate();
        page->polish();
        window->contentItem()->polish();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        delete page;
        QCoreApplication::processEvents();
    }
}

void BM_MakeGeneralPage(benchmark::State& state) { makePage(state, "GeneralSettings"); }
void BM_MakeDiagnosticsPanel(benchmark::State& state) { makePage(state, "DiagnosticsSettings"); }

}  // namespace

BENCHMARK(BM_OpenBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenSettingsOnGeneral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MakeGeneralPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MakeDiagnosticsPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) { return runWithFixture(argc, argv, FixtureStore::Variant::oneAccount, fixture); }

// Creating the kit gallery scene (every token, font, icon and mark) against creating
// an empty window, in the same run. Run under an X server (xvfb-run) for OpenGL.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "../QmlScene.h"

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ShotsPlugin)

namespace {

using qmlscene::engine;

// Compiles the component once, ahead of the loop, so a pass times making the objects and the
// window, and their teardown, but not reading the QML. The window is never shown, so no pass
// includes a drawn frame.
void create(benchmark::State& state, const QUrl& source) {
    QQmlComponent component(engine(), source);
    // A qrc file loads synchronously, so no wait is needed before asking.
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    for (auto _ : state) {
        QQuickWindow window;
        window.resize(1440, 1340);
        // Declared after the window and so destroyed before it: setParentItem sets only the visual
        // parent, and ownership stays with this pointer.
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (item) item->setParentItem(window.contentItem());
        // Runs events posted during creation inside the pass that caused them.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(item);
    }
}

// Keeps to the same window size and steps as create(), so the difference between the two results
// is the scene's own cost.
void BM_EmptyWindow(benchmark::State& state) {
    static const QByteArray qml = "import QtQuick\nItem { width: 1440; height: 1340 }\n";
    QQmlComponent component(engine());
    component.setData(qml, QUrl());
    for (auto _ : state) {
        QQuickWindow window;
        window.resize(1440, 1340);
        std::unique_ptr<QObject> object(component.create());
        if (auto* item = qobject_cast<QQuickItem*>(object.get())) item->setParentItem(window.contentItem());
        QCoreApplication::processEvents();
    }
}

void BM_KitGallery(benchmark::State& state) {
    create(state, QUrl(QStringLiteral("qrc:/qt/qml/Plenwick/Shots/scenes/KitGallery.qml")));
}

}  // namespace

BENCHMARK(BM_EmptyWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitGallery)->Unit(benchmark::kMillisecond);

// The application object has to exist before a benchmark makes a window.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

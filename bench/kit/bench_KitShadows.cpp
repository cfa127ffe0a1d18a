// Drawing a long list of raised rows: rows with the kit's elevation (two shader
// shadows each, no offscreen layer) against plain rows and against rows whose
// shadow is a per-row offscreen layer (a drop-shadow effect), frame by frame.
// Run under an X server (xvfb-run) with Mesa for OpenGL.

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

namespace {

using qmlscene::engine;

// `rows` cards of 360 × 44 in a column, each with `shadow` (QML) inside.
QByteArray listOf(int rows, const char* imports, const char* shadow) {
    return QByteArray("import QtQuick\n") + imports +
           "Column { spacing: 8; x: 20; y: 20\n"
           "  Repeater { model: " +
           QByteArray::number(rows) +
           "\n"
           "    Rectangle { width: 360; height: 44; radius: 10; color: 'white'\n" +
           shadow + "\n } } }\n";
}

void drawFrames(benchmark::State& state, const QByteArray& qml) {
    QQmlComponent component(engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/list.qml")));
    if (!component.isReady()) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickWindow window;
    window.resize(420, 1000);
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        state.SkipWithError("the list is not an item");
        return;
    }
    item->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    for (auto _ : state) {
        // Move the list a little so every frame draws it afresh.
        item->setY(item->y() == 20 ? 21 : 20);
        benchmark::DoNotOptimize(window.grabWindow());
    }
}

void BM_PlainRows(benchmark::State& state) { drawFrames(state, listOf(int(state.range(0)), "", "")); }

void BM_ElevatedRows(benchmark::State& state) {
    drawFrames(state,
               listOf(int(state.range(0)), "import Plenwick.Kit\n", "ElevationModifier { level: Elevation.E2 }"));
}

void BM_LayerShadowRows(benchmark::State& state) {
    drawFrames(
        state,
        listOf(
            int(state.range(0)), "import Qt5Compat.GraphicalEffects\n",
            "layer.enabled: true\n"
            "layer.effect: DropShadow { radius: 14; verticalOffset: 4; color: '#220B1A14'; transparentBorder: true }"));
}

}  // namespace

BENCHMARK(BM_PlainRows)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevatedRows)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerShadowRows)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

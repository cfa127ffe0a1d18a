// The grid benchmarks' entry: a fixture store installed for QML while the
// registered benchmarks run.
#pragma once

#include "FixtureStore.h"

#include <QGuiApplication>
#include <QQmlComponent>

#include <benchmark/benchmark.h>

inline int runWithFixture(int argc, char** argv, FixtureStore::Variant variant, FixtureStore*& fixture) {
    QGuiApplication app(argc, argv);
    FixtureStore store(variant);
    store.installForQml();
    fixture = &store;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}

// The calendar page's time grid on the store's strip of days, ready to make;
// the benchmark is skipped when it does not compile.
inline bool loadTimeGrid(QQmlComponent& component, benchmark::State& state) {
    component.setData(
        "import Plenwick.Core\nimport Plenwick.Views\n"
        "TimeGridView { width: 1400; height: 880; strip: Store.navigation.gridStrip; startHour: 8 }\n",
        QUrl());
    if (component.isReady()) return true;
    state.SkipWithError(qPrintable(component.errorString()));
    return false;
}

// The grid benchmarks' entry: a fixture store installed for QML while the
// registered benchmarks run.
#pragma once

#include "FixtureStore.h"

#include <QGuiApplication>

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

// Main-thread cost of one debug-log line: the stamp, the in-memory list and the
// hand-off to the writer thread. The file work runs on the writer meanwhile.
#include "Support/DebugLog.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_DebugLogAdd(benchmark::State& state) {
    QTemporaryDir dir;
    DebugLog log(dir.filePath(QStringLiteral("debug.log")));
    const QString message = QStringLiteral("Sync stream: connection lost; retrying in 4s");
    for (auto _ : state) log.add(message);
    log.flushPending();
}
BENCHMARK(BM_DebugLogAdd);

static void BM_DebugLogFormatLine(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString message = QStringLiteral("Keychain: read of plenwick.session failed (-25300)");
    for (auto _ : state) benchmark::DoNotOptimize(DebugLog::formatLine(now, message));
}
BENCHMARK(BM_DebugLogFormatLine);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

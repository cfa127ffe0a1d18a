// The command palette typed into letter by letter, on a store with 10,000
// events (about 2,500 distinct guests) and 2,000 tasks, and on one with
// 50,000 events (about 5,000 guests) and the same tasks: each keystroke's list
// (the suggestion, the people, events and tasks found, the actions) and its
// rows, against a plain case-insensitive contains() pass over the same titles
// and notes in the same run. Goals: a median keystroke of 1 ms at most, the
// slowest 3 ms at most (2 ms with 50,000 events), and 0.6 of the plain pass at most; rebuilding the kept
// tables after the events change 20 ms at most.
//
// Each keystroke is timed in the main thread's CPU time.
// Counters: median_ms, slowest_ms, plain_ms (the plain pass's median) and
// ratio (median over plain), per query and for all four.
// PLENWICK_PALETTE_EACH_KEY=1 prints every keystroke's size, text and time to
// stderr, to find the slowest one; PLENWICK_PALETTE_NO_PLAIN=1 leaves the plain
// pass out, which walks every title between keystrokes and so cools the
// palette's caches (with it left out, plain_ms and ratio read 0).

#include "ReadModelFixtures.h"
#include "SeedRecords.h"
#include "Store/AppStoreSetup.h"
#include "Support/AsyncClock.h"
#include "Views/Main/Shell/CommandPalette/CommandPaletteModel.h"
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString kMe = u"ana@example.com"_s;

struct World {
    readmodel::ScratchData data;
    async::ManualClock clock{readmodel::at("2026-03-04T15:00:00Z")};
    std::unique_ptr<AppStore> store;

    // The guests grow with the calendar: 2,500 at 10,000 events, 5,000 at 50,000.
    explicit World(int events) {
        store = std::make_unique<AppStore>(AppStore::Setup{.clock = &clock});
        store->setNow(clock.now());
        store->setAccounts({readmodel::account(kMe)});
        store->setCalendars(
            {readmodel::calendar(kMe, u"primary"_s), readmodel::calendar(kMe, u"team@group.calendar.google.com"_s)});
        store->setEvents(seed::events(events, {.first = clock.now().addDays(-events / 20),
                                               .perDay = 10,
                                               .step = 2700,
                                               .idSuffix = {},
                                               .guestPool = events > 10000 ? 5000 : 2500}));
        store->setTasks(seed::tasks(2000, clock.now().addDays(-60), 1800, 0));
    }
};

World* g_world = nullptr;

// The world of the benchmark's size, made once.
World& world(benchmark::State& state) {
    static std::map<int, std::unique_ptr<World>> worlds;
    const int events = int(state.range(0));
    std::unique_ptr<World>& w = worlds[events];
    if (!w) w = std::make_unique<World>(events);
    g_world = w.get();
    return *w;
}

// The main thread's own CPU time in milliseconds: on a loaded machine the wall
// clock also counts the time other programs had the core, which the slowest
// keystroke then mostly measures.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The plain pass for one typed text: every event title, task title and note.
double plainPass(const QString& text) {
    const AppStore& store = *g_world->store;
    const QList<CalendarEvent>& events = store.events();
    const QList<TaskItem> tasks = store.tasks();
    const double started = threadMs();
    int hits = 0;
    for (const CalendarEvent& e : events) hits += e.title.contains(text, Qt::CaseInsensitive);
    for (const TaskItem& t : tasks)
        hits += t.title.contains(text, Qt::CaseInsensitive) || t.notes.contains(text, Qt::CaseInsensitive);
    benchmark::DoNotOptimize(hits);
    return threadMs() - started;
}

// Types each query into a fresh palette letter by letter.
void typeQueries(benchmark::State& state, const QStringList& queries) {
    World& w = world(state);
    // The tables and the store's caches are built once, before any keystroke counts.
    {
        CommandPaletteModel warm;
        warm.setStore(w.store.get());
        warm.setQuery(u"lunch with sam tomorrow"_s);
    }
    std::vector<double> keys;
    std::vector<double> plain;
    const bool eachKey = qEnvironmentVariableIsSet("PLENWICK_PALETTE_EACH_KEY");
    const bool noPlain = qEnvironmentVariableIsSet("PLENWICK_PALETTE_NO_PLAIN");
    for (auto _ : state) {
        for (const QString& query : queries) {
            CommandPaletteModel palette;
            palette.setStore(w.store.get());
            palette.setPointerSource([] { return QPointF(); });
            palette.appear();
            for (qsizetype n = 1; n <= query.size(); ++n) {
                const QString typed = query.left(n);
                const double started = threadMs();
                palette.setQuery(typed);
                keys.push_back(threadMs() - started);
                if (eachKey)
                    fprintf(stderr, "key %d \"%s\" %.3f ms\n", int(state.range(0)), qPrintable(typed), keys.back());
                if (!noPlain) plain.push_back(plainPass(typed.trimmed()));
            }
            benchmark::DoNotOptimize(palette.count());
        }
    }
    const double med = median(keys);
    const double plainMed = median(plain);
    state.counters["median_ms"] = med;
    state.counters["slowest_ms"] = *std::max_element(keys.begin(), keys.end());
    state.counters["plain_ms"] = plainMed;
    state.counters["ratio"] = plainMed > 0 ? med / plainMed : 0;
}

void BM_TypeLunchWithSam(benchmark::State& state) { typeQueries(state, {u"lunch with sam tomorrow"_s}); }
void BM_TypeDesignReview(benchmark::State& state) { typeQueries(state, {u"design review"_s}); }
void BM_TypeQuarterlyPlan(benchmark::State& state) { typeQueries(state, {u"quarterly plan"_s}); }
void BM_TypeAna(benchmark::State& state) { typeQueries(state, {u"ana"_s}); }
void BM_TypeAllFour(benchmark::State& state) {
    typeQueries(state, {u"lunch with sam tomorrow"_s, u"design review"_s, u"quarterly plan"_s, u"ana"_s});
}

// The kept tables built again after the events (and the tasks) changed.
void BM_RebuildTables(benchmark::State& state) {
    World& w = world(state);
    pw::CommandPalette::Snapshot snapshot;
    snapshot.now = w.store->now();
    snapshot.events = w.store->events();
    snapshot.tasks = w.store->tasks();
    pw::PaletteIndex index;
    for (auto _ : state) {
        ++snapshot.eventsVersion;
        ++snapshot.tasksVersion;
        index.refreshEvents(snapshot);
        index.refreshTasks(snapshot);
        benchmark::DoNotOptimize(index.people().size());
    }
    state.counters["people"] = double(index.people().size());
}

BENCHMARK(BM_TypeLunchWithSam)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypeDesignReview)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypeQuarterlyPlan)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypeAna)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypeAllFour)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RebuildTables)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The rows spell their keys through the desktop's key names.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

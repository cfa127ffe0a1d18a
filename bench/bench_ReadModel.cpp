// The calendar's read model with 10,000 and 50,000 feed events on the main thread,
// "now" in the middle of them so that half are past and half to come:
// publishing them as the store's events (the first time, with nothing new,
// and with one task block coming and going), and reading one week's days
// with events(on:) for all seven days, right after a change (cold caches)
// and again (warm).
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The sizes measured: a busy calendar, and five times that to show how the work grows.
constexpr int kSizes[] = {10000, 50000};
const QString kEmail = u"bench@example.com"_s;
const QStringList kCalendars{u"primary"_s, u"team@group.calendar.google.com"_s, u"holidays"_s};
// Monday 2 March 2026, 00:00 UTC; events every 30 minutes from there, so a week holds 336.
const QDateTime kFirst = QDateTime::fromSecsSinceEpoch(1772409600, Qt::UTC);

QCoro::Task<QString> sameToken(QString token) { co_return token; }

QJsonObject eventData(int i) {
    const QString eventId = u"evt%1"_s.arg(i);
    const QString calendar = kCalendars.at(i % 3);
    const QDateTime start = kFirst.addSecs(qint64(i) * 1800);
    return QJsonObject{{"id", kEmail + u'|' + calendar + u'|' + eventId},
                       {"eventId", eventId},
                       {"accountEmail", kEmail},
                       {"calendarId", calendar},
                       // Every tenth is the same meeting as the one before, in another calendar.
                       {"title", u"Design review %1"_s.arg(i % 10 == 9 ? i - 1 : i)},
                       {"start", json::formatIsoDate(i % 10 == 9 ? start.addSecs(-1800) : start)},
                       {"end", json::formatIsoDate(i % 10 == 9 ? start : start.addSecs(1800))},
                       {"isAllDay", false},
                       {"colorHex", "#4F8EF7"},
                       {"status", "confirmed"},
                       {"attendeeCount", 0},
                       {"attendees", QJsonArray()}};
}

QJsonObject calendarData(const QString& id) {
    return QJsonObject{{"id", id},
                       {"accountEmail", kEmail},
                       {"summary", id},
                       {"colorHex", "#9fc6e7"},
                       {"isPrimary", id == u"primary"_s},
                       {"accessRole", "owner"}};
}

// A feed of `events` events pulled once from the stand-in, and a store over it.
struct Scene {
    int events = 0;
    // Half the events are over by now.
    std::optional<async::ManualClock> clock;
    QTemporaryDir dir;
    DevServerProcess server;
    std::optional<SyncAPI> api;
    std::unique_ptr<AppStore> store;

    bool prepare() {
        AppPaths::setDataDirectoryForTesting(dir.path());
        Persistence::Testing::reset();
        clock.emplace(kFirst.addSecs(qint64(events / 2) * 1800));
        if (!server.start()) return false;
        const auto user = server.postJson(u"/_dev/users"_s, {{u"email"_s, kEmail}});
        if (user.status != 201) return false;
        const QString token = user.json[u"accessToken"_s].toString();
        QJsonArray calendars;
        for (const QString& id : kCalendars)
            calendars.append(QJsonObject{{"collection", "calendarSources"},
                                         {"itemId", kEmail + u'|' + id},
                                         {"data", calendarData(id)}});
        if (server.postJson(u"/_dev/feed"_s, {{u"user"_s, kEmail}, {u"items"_s, calendars}}).status != 200)
            return false;
        for (int from = 0; from < events; from += 2000) {
            QJsonArray items;
            for (int i = from; i < std::min(from + 2000, events); ++i) {
                const QJsonObject data = eventData(i);
                items.append(QJsonObject{{"collection", "events"}, {"itemId", data.value("id")}, {"data", data}});
            }
            if (server.postJson(u"/_dev/feed"_s, {{u"user"_s, kEmail}, {u"items"_s, items}}).status != 200)
                return false;
        }
        api.emplace(
            server.baseUrl(), [token] { return sameToken(token); }, sameToken);
        makeStore();
        asynctest::run(store->feed().pull());
        Persistence::flushAll();
        return store->feed().events().size() == events;
    }

    // A store as launch makes it: the feed read from disk, nothing published yet.
    void makeStore() {
        store.reset();
        store = std::make_unique<AppStore>(AppStore::Setup{.server = *api, .clock = &*clock});
        GoogleAccount account;
        account.email = kEmail;
        account.isEnabled = true;
        account.addedAt = kFirst;
        store->setAccounts({account});
    }
};

std::map<int, Scene*> g_scenes;
Scene* g_scene = nullptr;

// Picks the scene of the benchmark's size.
void use(benchmark::State& state) {
    Scene* next = g_scenes.at(int(state.range(0)));
    if (next == g_scene) return;
    // Each size keeps its feed in its own data folder, which a new store reads.
    Persistence::flushAll();
    AppPaths::setDataDirectoryForTesting(next->dir.path());
    g_scene = next;
}

// The week of now, a day at a time.
void readWeek(CalendarEvents& events, benchmark::State& state) {
    const Calendar calendar = Calendar::current();
    const QDate today = g_scene->clock->now().date();
    const QDateTime monday = calendar.startOfDay(today.addDays(1 - today.dayOfWeek()));
    qsizetype found = 0;
    for (int d = 0; d < 7; ++d) found += events.events(calendar.addingDays(d, monday)).size();
    if (found < 7 * 40) state.SkipWithError("the week holds fewer events than it should");
    benchmark::DoNotOptimize(found);
}

}  // namespace

static void BM_PublishFirst(benchmark::State& state) {
    use(state);
    for (auto _ : state) {
        state.PauseTiming();
        g_scene->makeStore();
        state.ResumeTiming();
        g_scene->store->publishFromFeed();
    }
    if (g_scene->store->events().size() != g_scene->events) state.SkipWithError("the events were not all published");
}
BENCHMARK(BM_PublishFirst)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

static void BM_PublishUnchanged(benchmark::State& state) {
    use(state);
    g_scene->store->publishFromFeed();
    const qint64 version = g_scene->store->derivedVersion();
    for (auto _ : state) g_scene->store->publishFromFeed();
    if (g_scene->store->derivedVersion() != version) state.SkipWithError("an unchanged feed was published again");
}
BENCHMARK(BM_PublishUnchanged)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_PublishWithATaskBlockComingAndGoing(benchmark::State& state) {
    use(state);
    AppStore& store = *g_scene->store;
    store.publishFromFeed();
    TaskItem task = TaskItem::created(kFirst);
    task.title = u"Focus"_s;
    task.blockCalendarKey = kEmail + u"|primary"_s;
    task.blockEventId = u"evt4998"_s;
    TaskItem plain = task;
    plain.blockEventId.reset();
    bool blocked = false;
    // Each change of the blocked keys republishes the feed.
    for (auto _ : state) {
        blocked = !blocked;
        store.setTasks({blocked ? task : plain});
    }
    store.setTasks({plain});
    if (store.events().size() != g_scene->events) state.SkipWithError("the block's event did not come back");
}
BENCHMARK(BM_PublishWithATaskBlockComingAndGoing)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

static void BM_WeekOfDaysCold(benchmark::State& state) {
    use(state);
    AppStore& store = *g_scene->store;
    store.publishFromFeed();
    for (auto _ : state) {
        state.PauseTiming();
        // Any write of the settings moves the derived version.
        store.setSettings(store.settings());
        state.ResumeTiming();
        readWeek(*store.eventsPart(), state);
    }
}
BENCHMARK(BM_WeekOfDaysCold)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_WeekOfDaysWarm(benchmark::State& state) {
    use(state);
    AppStore& store = *g_scene->store;
    store.publishFromFeed();
    readWeek(*store.eventsPart(), state);
    for (auto _ : state) readWeek(*store.eventsPart(), state);
}
BENCHMARK(BM_WeekOfDaysWarm)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Scene>> scenes;
    for (const int size : kSizes) {
        auto scene = std::make_unique<Scene>();
        scene->events = size;
        if (!scene->prepare()) {
            std::fprintf(stderr, "could not prepare the feed of %d events\n", size);
            return 1;
        }
        g_scenes[size] = scene.get();
        scenes.push_back(std::move(scene));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& scene : scenes) scene->store.reset();
    Persistence::flushAll();
    return 0;
}

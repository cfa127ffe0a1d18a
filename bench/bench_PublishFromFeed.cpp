// Publishing 20,000 feed events as the store's events on the main thread: the
// work every feed pull ends with. Once onto an empty calendar (the feed's sorted
// events kept from the first publication: compare and assign) and once with
// nothing changed (nothing to sort, compare or assign).
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppPaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Has to stay a multiple of the 2,000 items that prepare() posts at a time. Otherwise the last
// batch would run past it and the count check after the pull would fail.
constexpr int kEvents = 20000;
const QString kEmail = u"bench@example.com"_s;

// Takes the token by value, so the coroutine frame keeps its own copy.
QCoro::Task<QString> sameToken(QString token) { co_return token; }

QJsonObject eventData(int i) {
    // Every third event goes to the team calendar and the others to the primary one: evt3 is a
    // team event, evt4 a primary one. The time blocks in prepare() rely on this split.
    const QString eventId = u"evt%1"_s.arg(i);
    const QString calendar = i % 3 ? u"primary"_s : u"team@group.calendar.google.com"_s;
    // Starts are 1800 seconds apart and each event lasts as long, so they follow each other
    // without gap or overlap.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1772352000 + qint64(i) * 1800, Qt::UTC);
    return QJsonObject{{"id", kEmail + u'|' + calendar + u'|' + eventId},
                       {"eventId", eventId},
                       {"accountEmail", kEmail},
                       {"calendarId", calendar},
                       {"title", u"Design review %1"_s.arg(i)},
                       {"start", json::formatIsoDate(start)},
                       {"end", json::formatIsoDate(start.addSecs(1800))},
                       {"isAllDay", false},
                       {"colorHex", "#4F8EF7"},
                       {"status", "confirmed"},
                       {"attendeeCount", 0},
                       {"attendees", QJsonArray()}};
}

// A feed holding 20,000 events, pulled once from the stand-in.
struct Scene {
    QTemporaryDir dir;
    DevServerProcess server;
    // Declared after the folder and the server, so it is destroyed before both of them.
    std::unique_ptr<AppStore> store;
    QList<TaskItem> blocks;

    bool prepare() {
        // The folder is set before the store is built, so the store never sees the real data.
        AppPaths::setDataDirectoryForTesting(dir.path());
        Persistence::Testing::reset();
        if (!server.start()) return false;
        const auto user = server.postJson(u"/_dev/users"_s, {{u"email"_s, kEmail}});
        if (user.status != 201) return false;
        const QString token = user.json[u"accessToken"_s].toString();
        for (int from = 0; from < kEvents; from += 2000) {
            QJsonArray items;
            for (int i = from; i < from + 2000; ++i) {
                const QJsonObject data = eventData(i);
                // The item's id repeats the id inside its data, so the two stay equal.
                items.append(QJsonObject{{"collection", "events"}, {"itemId", data.value("id")}, {"data", data}});
            }
            if (server.postJson(u"/_dev/feed"_s, {{u"user"_s, kEmail}, {u"items"_s, items}}).status != 200)
                return false;
        }
        store = std::make_unique<AppStore>(
            AppStore::Setup{.server = SyncAPI(
                                server.baseUrl(), [token] { return sameToken(token); }, sameToken)});
        // Waits for the pull to finish; only then can the events be counted.
        asynctest::run(store->feed().pull());
        if (store->feed().events().size() != kEvents) return false;
        // A hundred tasks hold time blocks, whose events are left out.
        for (int i = 0; i < 100; ++i) {
            TaskItem task = TaskItem::created(QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC));
            task.blockCalendarKey = kEmail + u"|primary"_s;
            // i * 3 + 1 is never divisible by 3, so evt1, evt4 and so on up to evt298 are all
            // primary events, as the calendar key above says. The hundred ids are distinct, so
            // exactly 100 events are held back.
            task.blockEventId = u"evt%1"_s.arg(i * 3 + 1);
            blocks.append(task);
        }
        store->setTasks(blocks);
        return true;
    }
};

Scene* g_scene = nullptr;

}  // namespace

static void BM_PublishOntoEmptyCalendar(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the calendar is setup, so it stays outside the timing.
        g_scene->store->setEvents({});
        state.ResumeTiming();
        g_scene->store->publishFromFeed();
    }
    // 20,000 events less the 100 time blocks leaves 19,900.
    if (g_scene->store->events().size() != kEvents - 100) state.SkipWithError("the events were not all published");
}
BENCHMARK(BM_PublishOntoEmptyCalendar)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PublishUnchanged(benchmark::State& state) {
    // Publishing once before the loop makes every timed round an unchanged one, whichever
    // benchmark ran earlier.
    g_scene->store->publishFromFeed();
    const qint64 version = g_scene->store->derivedVersion();
    for (auto _ : state) g_scene->store->publishFromFeed();
    // An equal version shows that no round in the loop changed the store's events.
    if (g_scene->store->derivedVersion() != version) state.SkipWithError("an unchanged feed was published again");
}
BENCHMARK(BM_PublishUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene scene;
    if (!scene.prepare()) {
        std::fprintf(stderr, "could not prepare the feed\n");
        return 1;
    }
    g_scene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The store goes first, while the server and the folder still exist, and the flush then writes
    // out what was still waiting.
    scene.store.reset();
    Persistence::flushAll();
    return 0;
}

// The change feed against the stand-in over real loopback HTTP: a full pull of
// 20,000 events (40 pages of 500), the same pages served plain by a local
// responder (the client's own share), and the restore of that copy at launch;
// and the read of a stored copy of 10,000 and 50,000 events.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "HttpResponder.h"
#include "Models/Orderings.h"
#include "SeedRecords.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEvents = 20000;
const QString kEmail = u"bench@example.com"_s;

DevServerProcess* g_server = nullptr;
std::shared_ptr<QString> g_token = std::make_shared<QString>();

QCoro::Task<QString> currentToken(std::shared_ptr<QString> token) {
    const QString value = *token;
    co_return value;
}
QCoro::Task<QString> sameToken(QString token) { co_return token; }

SyncAPI api() {
    auto token = g_token;
    return SyncAPI(
        g_server->baseUrl(), [token] { return currentToken(token); }, sameToken);
}

// An event as a mirrored calendar item looks, with a few guests.
QJsonObject eventData(int i) {
    const QString eventId = u"evt%1_20260301T090000Z"_s.arg(i);
    const QString calendar = i % 3 ? u"primary"_s : u"team@group.calendar.google.com"_s;
    QJsonArray guests;
    for (int a = 0; a < 3; ++a)
        guests.append(QJsonObject{{"email", u"guest%1@example.com"_s.arg(a)},
                                  {"responseStatus", "accepted"},
                                  {"isSelf", a == 0},
                                  {"isOrganizer", a == 1},
                                  {"isOptional", false},
                                  {"isResource", false}});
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
                       {"location", "Room 4B"},
                       {"descriptionText", "Agenda: walk through the open questions and agree on next steps."},
                       {"htmlLink", u"https://calendar.example.com/event?eid=%1"_s.arg(i)},
                       {"meetingURL", "https://meet.example.com/abc-defg-hij"},
                       {"status", "confirmed"},
                       {"myResponse", "accepted"},
                       {"attendeeCount", 3},
                       {"attendees", guests}};
}

bool prepareServer() {
    if (g_server->request("POST", u"/_dev/reset"_s).status / 100 != 2) return false;
    const auto user = g_server->postJson(u"/_dev/users"_s, {{u"email"_s, kEmail}});
    if (user.status != 201) return false;
    *g_token = user.json[u"accessToken"_s].toString();
    for (int from = 0; from < kEvents; from += 2000) {
        QJsonArray items;
        for (int i = from; i < from + 2000; ++i) {
            const QJsonObject data = eventData(i);
            items.append(QJsonObject{{"collection", "events"}, {"itemId", data.value("id")}, {"data", data}});
        }
        const auto seeded = g_server->postJson(u"/_dev/feed"_s, {{u"user"_s, kEmail}, {u"items"_s, items}});
        if (seeded.status != 200) return false;
    }
    return true;
}

// The stand-in's 40 pages, by the cursor that asks for each.
QHash<QString, QByteArray> fetchPages() {
    QHash<QString, QByteArray> pages;
    const QList<QPair<QByteArray, QByteArray>> auth{{"Authorization", "Bearer " + g_token->toUtf8()}};
    QString since = u"0"_s;
    for (;;) {
        const auto reply = g_server->request(
            "GET", u"/v1/sync/changes?since=%1&limit=%2"_s.arg(since).arg(ServerFeed::pageSize), {}, auth);
        if (reply.status != 200) return {};
        pages.insert(since, reply.body);
        const QString next = reply.json[u"cursor"_s].toString();
        if (!reply.json[u"hasMore"_s].toBool() || next == since) return pages;
        since = next;
    }
}

// A scratch data folder on the real disk for one feed.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        AppPaths::setDataDirectoryForTesting(dir.path());
        Persistence::Testing::reset();
    }
};

}  // namespace

// From an empty copy to the server's cursor: 40 requests, 20,000 events
// decoded and applied, each page handed to the local store.
static void BM_FeedPull20k(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto feed = std::make_unique<ServerFeed>(api());
        const qint64 before = g_server->request("GET", u"/_dev/requests?since=0"_s).json[u"last"_s].toInteger();
        state.ResumeTiming();

        const QSet<QString> changed = asynctest::run(feed->pull());

        state.PauseTiming();
        if (feed->events().size() != kEvents || changed != QSet<QString>{u"events"_s})
            state.SkipWithError("the pull did not bring every event");
        pages = int(
            g_server->request("GET", u"/_dev/requests?since=%1"_s.arg(before)).json[u"requests"_s].toArray().size());
        Persistence::flushAll();
        feed.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["events/s"] = benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FeedPull20k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The client's share of the same pull: the stand-in's pages served as they
// are, without compression, by a small responder on loopback.
static void BM_FeedPull20kClientShare(benchmark::State& state) {
    const QHash<QString, QByteArray> pages = fetchPages();
    if (pages.size() != kEvents / ServerFeed::pageSize) {
        state.SkipWithError("the stand-in's pages could not be read");
        return;
    }
    HttpResponder responder;
    if (!responder.start()) {
        state.SkipWithError("the responder did not start");
        return;
    }
    responder.setHandler([&pages](const HttpResponder::Request& request) {
        const QString since = QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(u"since"_s);
        return HttpResponder::json(200, pages.value(since, "{}"));
    });
    auto token = g_token;
    const SyncAPI local(
        QUrl(responder.baseUrl()), [token] { return currentToken(token); }, sameToken);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto feed = std::make_unique<ServerFeed>(local);
        state.ResumeTiming();

        asynctest::run(feed->pull());

        state.PauseTiming();
        if (feed->events().size() != kEvents) state.SkipWithError("the pull did not bring every event");
        Persistence::flushAll();
        feed.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FeedPull20kClientShare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The launch's share: the stored 20,000 events (and the other collections)
// read back into a new feed.
static void BM_FeedRestore20k(benchmark::State& state) {
    Folder folder;
    {
        ServerFeed feed(api());
        asynctest::run(feed.pull());
        Persistence::flushAll();
    }
    for (auto _ : state) {
        ServerFeed feed(api());
        if (feed.events().size() != kEvents) state.SkipWithError("the stored events did not load");
        benchmark::DoNotOptimize(feed.cursor());
    }
}
BENCHMARK(BM_FeedRestore20k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The launch's read of a cache file of 10,000 or 50,000 events written as the
// program writes it (in key order, 27 a day): the time until the feed holds
// them, and the CPU time all its threads took for it.
static void BM_StoredFeedRead(benchmark::State& state) {
    Folder folder;
    seed::EventSpread spread;
    spread.first = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    spread.perDay = 27;
    spread.step = 1200;
    QList<CalendarEvent> events = seed::events(int(state.range(0)), spread);
    std::sort(events.begin(), events.end(), Orderings::eventKeyLess);
    Persistence::save(events, Persistence::Key::events);
    Persistence::save(u"48213"_s, Persistence::Key::syncCursor);
    Persistence::save(ServerFeed::collections, Persistence::Key::feedCollections);
    Persistence::flushAll();
    events.clear();
    for (auto _ : state) {
        ServerFeed feed(api());
        if (feed.events().size() != state.range(0)) state.SkipWithError("the stored events did not load");
        benchmark::DoNotOptimize(feed.cursor());
    }
}
BENCHMARK(BM_StoredFeedRead)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    g_server = &server;
    if (!prepareServer()) {
        std::fprintf(stderr, "the stand-in could not be seeded\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Persistence::Testing::reset();
    return 0;
}

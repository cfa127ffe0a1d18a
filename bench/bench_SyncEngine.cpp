// A full document sync of every collection, with 5,000 tasks, against the
// stand-in server over loopback HTTP: the first upload from a Mac, the first
// download onto a fresh Mac, and a pass of a Mac already in step.
// Run it inside a session with a Secret Service (the "secrets" collection reads
// the Keychain), as the tests do: scripts/test-session.sh sets one up. The CPU
// column is this process's main thread: the engine's own work (merging,
// encoding, hashing); wall time adds the server and the transfer.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "MemoryStore.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTasks = 5000;
const QDateTime kBase = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

struct Fixture {
    QTemporaryDir dir;
    DevServerProcess server;
    async::ManualClock clock{kBase};
    QString token;

    bool start() {
        if (!dir.isValid()) return false;
        AppPaths::setDataDirectoryForTesting(dir.path());
        if (!server.start()) return false;
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, server.baseUrl().toString());
        return true;
    }

    // An empty server with one signed-in user.
    void resetServer() {
        server.reset();
        const auto created = server.postJson(
            u"/_dev/users"_s, {{"email", "bench@example.com"}, {"password", "violet-harbour-lantern-42"}});
        token = created.json.toObject().value("accessToken").toString();
    }

    std::unique_ptr<SyncEngine> engine(MemoryStore& store, const QString& device) {
        const QString bearer = token;
        SyncAPI api(
            SyncAPI::configuredBaseURL(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [bearer](QString) -> QCoro::Task<QString> { co_return bearer; });
        auto e = std::make_unique<SyncEngine>(store, api, device, clock);
        e->setKeychainPrefixForTesting(u"bench_SyncEngine."_s + device + u'.');
        store.engine = e.get();
        return e;
    }
};

Fixture& fixture() {
    static Fixture* f = [] {
        auto* made = new Fixture;
        if (!made->start()) qFatal("the stand-in server did not start");
        return made;
    }();
    return *f;
}

// A user's whole collection set: 5,000 tasks of several kinds and a few of everything else.
void fill(MemoryStore& store) {
    store.taskList.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        TaskItem t;
        t.title = u"Follow up on item "_s + QString::number(i);
        t.notes = u"Check the numbers with the team and send the summary."_s;
        t.createdAt = kBase.addSecs(-qint64(i) * 600);
        t.updatedAt = t.createdAt.addSecs(300);
        t.sortOrder = i;
        if (i % 3 == 0) t.scheduledStart = kBase.addSecs(qint64(i) * 1800);
        if (i % 7 == 0) {
            t.isCompleted = true;
            t.completedAt = t.updatedAt;
        }
        if (i % 5 == 0) {
            SlackRef ref;
            ref.connectionID = u"T1|U1"_s;
            ref.channelId = u"C42"_s;
            ref.channelName = u"design"_s;
            ref.messageTs = u"1772352000."_s + QString::number(i);
            ref.authorName = u"Bo"_s;
            ref.permalink = QUrl(u"https://acme.slack.example/archives/C42/p1772352000"_s + QString::number(i));
            t.source = TaskSource::slack(ref);
        }
        store.taskList.append(t);
    }
    for (int i = 0; i < 3; ++i) {
        GoogleAccount a;
        a.email = u"user%1@example.com"_s.arg(i);
        a.name = u"User %1"_s.arg(i);
        a.addedAt = kBase;
        store.accountList.append(a);
    }
    LinearConnection linear;
    linear.id = u"lin-1"_s;
    linear.organizationName = u"Acme"_s;
    linear.addedAt = kBase;
    store.linearList = {linear};
    SlackConnection slack;
    slack.id = u"T1|U1"_s;
    slack.teamName = u"Acme"_s;
    slack.addedAt = kBase;
    store.slackList = {slack};
    GitHubConnection github;
    github.id = u"gh-1"_s;
    github.login = u"ana"_s;
    github.addedAt = kBase;
    store.githubList = {github};
    for (int i = 0; i < 200; ++i) {
        store.dismissedLinear.insert(u"lin-1|ISS-"_s + QString::number(i));
        store.dismissedSlack.insert(u"T1|C42|1772352000."_s + QString::number(i));
        store.dismissedGitHub.insert(u"gh-1|acme/app#"_s + QString::number(i));
    }
    store.settingsValue.weekStartsOnMonday = true;
}

// Everything goes up: the server holds nothing yet.
void BM_FullSyncFirstUpload(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.resetServer();
        MemoryStore store;
        fill(store);
        auto engine = f.engine(store, u"mac-A"_s);
        state.ResumeTiming();
        asynctest::run(engine->runFullSync(false));
        if (store.status != SyncStatus::idle()) state.SkipWithError("the pass failed");
    }
}
BENCHMARK(BM_FullSyncFirstUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh Mac takes everything down and merges it into an empty store.
void BM_FullSyncFirstDownload(benchmark::State& state) {
    Fixture& f = fixture();
    f.resetServer();
    {
        MemoryStore source;
        fill(source);
        auto engine = f.engine(source, u"mac-A"_s);
        asynctest::run(engine->runFullSync(false));
    }
    for (auto _ : state) {
        state.PauseTiming();
        Persistence::Testing::reset();
        MemoryStore store;
        auto engine = f.engine(store, u"mac-B"_s);
        engine->stop();
        state.ResumeTiming();
        asynctest::run(engine->runFullSync(false));
        if (store.taskList.size() != kTasks) state.SkipWithError("the tasks did not arrive");
    }
}
BENCHMARK(BM_FullSyncFirstDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// A Mac already in step reads everything, merges and finds nothing to send.
void BM_FullSyncInStep(benchmark::State& state) {
    Fixture& f = fixture();
    f.resetServer();
    MemoryStore store;
    fill(store);
    auto engine = f.engine(store, u"mac-A"_s);
    asynctest::run(engine->runFullSync(false));
    for (auto _ : state) {
        asynctest::run(engine->runFullSync(false));
        if (!engine->state().dirty.isEmpty()) state.SkipWithError("the pass left work");
    }
}
BENCHMARK(BM_FullSyncInStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timer round's quiet check when nothing changed anywhere (304).
void BM_ConditionalSyncNotModified(benchmark::State& state) {
    Fixture& f = fixture();
    f.resetServer();
    MemoryStore store;
    fill(store);
    auto engine = f.engine(store, u"mac-A"_s);
    asynctest::run(engine->runFullSync(false));
    asynctest::run(engine->runFullSync(false));
    for (auto _ : state) asynctest::run(engine->runFullSync(true));
}
BENCHMARK(BM_ConditionalSyncNotModified)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture().server.stop();
    return 0;
}

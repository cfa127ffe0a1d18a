// The local store's heavy paths: saving and loading the feed's event cache,
// and the loads that launch makes before the first window shows.
#include "Models/AppSettings.h"
#include "Models/CalendarEvent.h"
#include "Models/FirefliesConnection.h"
#include "Models/FirefliesItem.h"
#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/GitHubItem.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/LinearIssue.h"
#include "Models/Notice.h"
#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"
#include "SeedRecords.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Feed/PendingReply.h"
#include "Support/AppPaths.h"
#include "Support/Calendar.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QDateTime kBase = QDateTime::fromSecsSinceEpoch(1772352000, Qt::UTC);  // 2026-03-01

// 48 steps of 1800 seconds make exactly one day, so the events follow each other around the clock
// and 10,000 of them cover a little over 208 days.
QList<CalendarEvent> makeEvents(int count) {
    return seed::events(
        count, {.first = kBase, .perDay = 48, .step = 1800, .withMeeting = true, .idSuffix = u"_20260301T090000Z"_s});
}

QList<TaskItem> makeTasks(int count) { return seed::tasks(count, kBase, 600, 0); }

// The numbers run from 0 to count - 1, so the ids are distinct and the set holds exactly count of
// them.
QSet<QString> makeIds(const QString& prefix, int count) {
    QSet<QString> ids;
    for (int i = 0; i < count; ++i) ids.insert(prefix + QString::number(i));
    return ids;
}

// This process's resident memory in KiB after the allocator hands back what it can.
double residentKiB() {
#ifdef __GLIBC__
    // Without this, memory that was freed but is still held by the allocator would count as
    // resident and blur the difference between two readings.
    malloc_trim(0);
#endif
    std::ifstream status("/proc/self/status");
    // The line reads like "VmRSS:   20480 kB". Dropping the six characters of the label leaves the
    // number, and stod skips the blanks before it and stops at the unit. Where the file or the
    // line is absent, the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

// The parameter is taken by value, so the coroutine frame owns its copy.
QCoro::Task<QString> noToken(QString) { co_return QString(); }

// A scratch data folder on the real disk, so writes pay for their syncs.
struct Folder {
    // Removes the folder and its contents when the Folder goes away. The benchmarks declare their
    // Folder first, so it is destroyed after their other locals.
    QTemporaryDir dir;
    Folder() {
        // The path is switched before Persistence is reset, so whatever follows the reset already
        // finds the new folder.
        AppPaths::setDataDirectoryForTesting(dir.path());
        Persistence::Testing::reset();
    }
};

}  // namespace

static void BM_SaveAndFlushEvents10k(benchmark::State& state) {
    Folder folder;
    const QList<CalendarEvent> events = makeEvents(10000);
    for (auto _ : state) {
        Persistence::save(events, Persistence::Key::events);
        // The save only hands the events over. Waiting for the flush inside the loop is what
        // brings encoding and writing into the measured time.
        Persistence::flushAll();
    }
    // Read after the last flush, so the size is that of a completely written file.
    state.counters["bytes"] = double(QFile(Persistence::filePath(Persistence::Key::events)).size());
}
BENCHMARK(BM_SaveAndFlushEvents10k)->Unit(benchmark::kMillisecond);

// The caller's share of a save: it copies and hands over, nothing more.
static void BM_SaveCallEvents10k(benchmark::State& state) {
    Folder folder;
    const QList<CalendarEvent> events = makeEvents(10000);
    // There is no flush here on purpose: the time must hold only what the calling thread spends,
    // not the write behind it.
    for (auto _ : state) Persistence::save(events, Persistence::Key::events);
    // Runs while the scratch folder still exists, since folder is destroyed only when the function
    // returns.
    Persistence::Testing::reset();
}
BENCHMARK(BM_SaveCallEvents10k)->Unit(benchmark::kMicrosecond);

static void BM_LoadEvents10k(benchmark::State& state) {
    Folder folder;
    Persistence::save(makeEvents(10000), Persistence::Key::events);
    // Finishes the one write before timing starts, so no saving runs alongside the loads.
    Persistence::flushAll();
    for (auto _ : state) {
        auto loaded = Persistence::load<QList<CalendarEvent>>(Persistence::Key::events);
        // A missing or short result marks the run as failed, so that a quick load of nothing is
        // not reported as a good time.
        if (!loaded || loaded->size() != 10000) state.SkipWithError("events did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadEvents10k)->Unit(benchmark::kMillisecond);

// What `count` cached events keep resident once a store has read and
// published them, as launch does, and `read` has run on the store (false: the
// data did not load). The first round pays for code and pools warming up.
template <typename Read>
static void measureLoadedStore(benchmark::State& state, int count, Read read) {
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentKiB();
        state.ResumeTiming();
        // Both token callbacks give an empty string, so the store works from the records saved on
        // disk. The first callback takes no argument, hence the lambda around noToken.
        auto store = std::make_unique<AppStore>(
            AppStore::Setup{.server = SyncAPI(
                                QUrl(u"http://127.0.0.1:9"_s), [] { return noToken({}); }, noToken)});
        if (!read(*store)) {
            state.SkipWithError("the events did not load");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        state.PauseTiming();
        // Must be read before the store is released, because residentKiB trims the heap and the
        // store's memory would be gone from the figure.
        added = residentKiB() - before;
        // The store and Persistence are both cleared here, ahead of the next round's first
        // reading, so that every round starts from the same state.
        store.reset();
        Persistence::Testing::reset();
        state.ResumeTiming();
    }
    state.counters["rss_KiB"] = added;
    // For example, 20,480 KiB added by 10,000 events reads as 2.048 KiB per event. If the first
    // round fails, added is still 0 and so are both counters.
    state.counters["KiB_per_event"] = added / count;
}

// The store's share: the feed's list, the published list and whatever the
// store derives from it.
static void BM_LoadedStoreMemory10k(benchmark::State& state) {
    constexpr int kCount = 10000;
    Folder folder;
    // At 27 a day, 10,000 events span about 370 days. Starting 400 days before kBase, they all lie
    // in the past of that date.
    Persistence::save(seed::events(kCount, {.first = kBase.addDays(-400), .perDay = 27, .step = 1200}),
                      Persistence::Key::events);
    Persistence::flushAll();
    measureLoadedStore(state, kCount, [](AppStore& store) {
        // The count is checked on the published list, so a load that worked but was not published
        // fails the run as well.
        store.publishFromFeed();
        return store.events().size() == kCount;
    });
}
// Three rounds are fixed because the first one pays for warming up and only the last one is
// reported.
BENCHMARK(BM_LoadedStoreMemory10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same once the calendar has read a week from them, as the first drawn
// week does: the visible events and each day's, on top of the store's share.
static void BM_LoadedWeekMemory10k(benchmark::State& state) {
    constexpr int kCount = 10000;
    const QString email = u"ana@example.com"_s;
    Folder folder;
    // The events start 200 days before kBase and run for about 370 days, so the week read below
    // lies well inside them and each of its days is full.
    Persistence::save(seed::events(kCount, {.first = kBase.addDays(-200), .perDay = 27, .step = 1200}),
                      Persistence::Key::events);
    QList<GCalendar> calendars;
    // Each calendar needs its own record here, since these are saved next to the events and loaded
    // with them.
    for (const QString& id : {u"primary"_s, u"team@group.calendar.google.com"_s}) {
        GCalendar c;
        c.id = id;
        c.accountEmail = email;
        c.summary = id;
        c.colorHex = u"#33AA77"_s;
        c.accessRole = u"owner"_s;
        calendars.append(c);
    }
    Persistence::save(calendars, Persistence::Key::calendarSources);
    Persistence::flushAll();
    const Calendar calendar = Calendar::current();
    // kBase is 08:00 UTC, not midnight, so the first day has to be taken from its date.
    const QDateTime firstDay = calendar.startOfDay(kBase.date());
    measureLoadedStore(state, kCount, [&](AppStore& store) {
        // The account is in place before the events are published, so the day lists below are
        // built with it known.
        store.setAccounts({{email, u"Ana"_s, std::nullopt, true, kBase, false, CalendarProvider::google}});
        store.publishFromFeed();
        qsizetype shown = 0;
        // Asking for each of the seven days is what makes the store build those lists before the
        // memory is read. The sum gives the check below something to test.
        for (int d = 0; d < 7; ++d) shown += store.eventsPart()->events(calendar.addingDays(d, firstDay)).size();
        // Seven days of 27 events make 189. It is a lower bound, as the day borders follow the
        // local calendar while the events are laid out from a UTC time.
        return store.events().size() == kCount && shown >= 7 * 27;
    });
}
BENCHMARK(BM_LoadedWeekMemory10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every key read at launch whose record exists so far, at a busy user's
// sizes: the central store's collections in launch order, then the change
// feed's cache and the store's own values.
static void BM_LaunchLoads(benchmark::State& state) {
    Folder folder;
    using Key = Persistence::Key;
    QList<GoogleAccount> accounts;
    for (int i = 0; i < 3; ++i)
        accounts.append({u"user"_s + QString::number(i) + u"@example.com"_s, u"User"_s, std::nullopt, true, kBase,
                         false, CalendarProvider::google});
    LinearConnection linear;
    linear.id = u"lin-1"_s;
    linear.organizationName = u"Example"_s;
    linear.addedAt = kBase;
    SlackConnection slack;
    slack.id = u"T01"_s;
    slack.teamName = u"Example"_s;
    slack.addedAt = kBase;
    GitHubConnection github;
    github.id = u"gh-1"_s;
    github.login = u"ana"_s;
    github.addedAt = kBase;
    github.subscribedRepos = {u"example/app"_s, u"example/server"_s};
    FirefliesConnection fireflies;
    fireflies.id = u"ff-1"_s;
    fireflies.email = u"ana@example.com"_s;
    QList<Notice> notices;
    for (int i = 0; i < 300; ++i) {
        Notice n;
        n.kind = Notice::Kind::newTask;
        n.title = u"New task from Linear"_s;
        n.body = u"ENG-"_s + QString::number(i) + u" Fix the flaky sync test"_s;
        n.date = kBase.addSecs(i * 60);
        n.source = u"linear"_s;
        notices.append(n);
    }
    QList<GCalendar> calendars;
    for (int i = 0; i < 20; ++i) {
        GCalendar c;
        c.id = u"cal"_s + QString::number(i);
        c.accountEmail = u"user0@example.com"_s;
        c.summary = u"Calendar "_s + QString::number(i);
        c.colorHex = u"#33AA77"_s;
        c.accessRole = u"owner"_s;
        calendars.append(c);
    }
    QHash<QString, FirefliesItem> firefliesItems;
    for (int i = 0; i < 200; ++i) {
        FirefliesItem item;
        // Five items belong to each transcript, so 200 items make 40 transcripts. For i = 7 the
        // transcript is t1 and the index 2, which gives the id "ff-1|t1:2".
        item.itemId = u"ff-1|t"_s + QString::number(i / 5) + u':' + QString::number(i % 5);
        item.transcriptId = u"t"_s + QString::number(i / 5);
        item.transcriptTitle = u"Weekly sync"_s;
        item.meetingAt = kBase.addDays(i / 5);
        item.text = u"Send the revised plan to the team"_s;
        item.index = i % 5;
        // The hash key repeats the item's own id; the issues and GitHub items below are keyed the
        // same way.
        firefliesItems.insert(item.itemId, item);
    }
    QHash<QString, LinearIssue> linearIssues;
    for (int i = 0; i < 500; ++i) {
        LinearIssue issue;
        issue.id = u"lin-1|issue-"_s + QString::number(i);
        issue.identifier = u"ENG-"_s + QString::number(i);
        issue.title = u"Fix the flaky sync test"_s;
        issue.url = QUrl(u"https://linear.example.com/ENG-"_s + QString::number(i));
        issue.stateName = u"Todo"_s;
        issue.stateType = u"unstarted"_s;
        issue.teamId = u"team-1"_s;
        issue.updatedAt = kBase.addSecs(i * 60);
        linearIssues.insert(issue.id, issue);
    }
    QHash<QString, GitHubItem> githubItems;
    for (int i = 0; i < 300; ++i) {
        GitHubItem item;
        item.id = u"gh-1|example/app#"_s + QString::number(i);
        item.number = i;
        item.title = u"Review the release checklist"_s;
        item.url = QUrl(u"https://github.example.com/example/app/issues/"_s + QString::number(i));
        item.repo = u"example/app"_s;
        item.authorLogin = u"ana"_s;
        item.reasons = {u"assigned"_s};
        item.updatedAt = kBase.addSecs(i * 60);
        githubItems.insert(item.id, item);
    }
    QHash<QString, PendingReply> pendingReplies;
    // The key has the account, calendar and event id joined by bars, the same shape as an event's
    // own id.
    for (int i = 0; i < 20; ++i)
        pendingReplies.insert(u"ana@example.com|primary|evt"_s + QString::number(i),
                              {u"accepted"_s, kBase.addSecs(i * 60)});
    SyncEngine::SavedState engineState;
    // Each collection name gets an entry in all three hashes. The values can be equal, since only
    // the amount of data to read matters for the timing.
    for (const QString& name :
         {u"tasks"_s, u"settings"_s, u"linearConnections"_s, u"slackConnections"_s, u"githubConnections"_s,
          u"dismissedLinearIssues"_s, u"dismissedSlackMessages"_s, u"dismissedGitHubItems"_s, u"secrets"_s}) {
        engineState.knownVersions.insert(name, 42);
        engineState.lastPushedAt.insert(name, kBase);
        engineState.syncedHash.insert(name, u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s);
    }
    engineState.etag = u"\"v-1234\""_s;

    // Each key is saved with the same type that the loop below loads it with. A key added to one
    // list needs its match in the other, or the loop times a load that finds no record.
    Persistence::save(accounts, Key::accounts);
    Persistence::save(makeTasks(2000), Key::tasks);
    // One connection is still saved as a list, because the load reads a list.
    Persistence::save(QList<LinearConnection>{linear}, Key::linearConnections);
    Persistence::save(makeIds(u"lin-1|ENG-"_s, 500), Key::dismissedLinearIssues);
    Persistence::save(QList<SlackConnection>{slack}, Key::slackConnections);
    Persistence::save(QList<GitHubConnection>{github}, Key::githubConnections);
    Persistence::save(makeIds(u"gh-1|example/app#"_s, 500), Key::dismissedGitHubItems);
    Persistence::save(QList<FirefliesConnection>{fireflies}, Key::firefliesConnections);
    Persistence::save(makeIds(u"ff-1|meeting-"_s, 200), Key::dismissedFirefliesItems);
    Persistence::save(makeIds(u"T01|C01:"_s, 500), Key::dismissedSlackMessages);
    Persistence::save(makeIds(u"evt"_s, 300), Key::invitesNotified);
    Persistence::save(pendingReplies, Key::pendingReplies);
    Persistence::save(notices, Key::notices);
    Persistence::save(AppSettings{}, Key::settings);
    // The same events under the same key as in BM_LoadEvents10k, so that benchmark's time tells
    // how much of the launch total belongs to them.
    Persistence::save(makeEvents(10000), Key::events);
    Persistence::save(calendars, Key::calendarSources);
    Persistence::save(linearIssues, Key::linearIssues);
    Persistence::save(githubItems, Key::githubItems);
    Persistence::save(firefliesItems, Key::firefliesItems);
    Persistence::save(u"48213"_s, Key::syncCursor);
    // These names are the five feed collections whose records are saved just above.
    Persistence::save(
        QStringList{u"events"_s, u"calendarSources"_s, u"linearIssues"_s, u"githubItems"_s, u"firefliesItems"_s},
        Key::feedCollections);
    Persistence::save(u"0C6E1F0A-1111-4222-8333-944455556666"_s, Key::deviceId);
    Persistence::save(u"user-1"_s, Key::syncOwner);
    Persistence::save(engineState, Key::syncEngineState);
    // All writes must be on disk before the loop, or the first loads would compete with them.
    Persistence::flushAll();
    for (auto _ : state) {
        // Each result is a temporary that dies at the end of its statement, so the time includes
        // freeing the loaded records, and no two collections are held at once.
        benchmark::DoNotOptimize(Persistence::load<QList<GoogleAccount>>(Key::accounts));
        benchmark::DoNotOptimize(Persistence::load<QList<TaskItem>>(Key::tasks));
        benchmark::DoNotOptimize(Persistence::load<QList<LinearConnection>>(Key::linearConnections));
        benchmark::DoNotOptimize(Persistence::load<QSet<QString>>(Key::dismissedLinearIssues));
        benchmark::DoNotOptimize(Persistence::load<QList<SlackConnection>>(Key::slackConnections));
        benchmark::DoNotOptimize(Persistence::load<QList<GitHubConnection>>(Key::githubConnections));
        benchmark::DoNotOptimize(Persistence::load<QSet<QString>>(Key::dismissedGitHubItems));
        benchmark::DoNotOptimize(Persistence::load<QList<FirefliesConnection>>(Key::firefliesConnections));
        benchmark::DoNotOptimize(Persistence::load<QSet<QString>>(Key::dismissedFirefliesItems));
        benchmark::DoNotOptimize(Persistence::load<QSet<QString>>(Key::dismissedSlackMessages));
        benchmark::DoNotOptimize(Persistence::load<QSet<QString>>(Key::invitesNotified));
        benchmark::DoNotOptimize(Persistence::load<QHash<QString, PendingReply>>(Key::pendingReplies));
        benchmark::DoNotOptimize(Persistence::load<QList<Notice>>(Key::notices));
        benchmark::DoNotOptimize(Persistence::load<AppSettings>(Key::settings));
        benchmark::DoNotOptimize(Persistence::load<QList<CalendarEvent>>(Key::events));
        benchmark::DoNotOptimize(Persistence::load<QList<GCalendar>>(Key::calendarSources));
        benchmark::DoNotOptimize(Persistence::load<QHash<QString, LinearIssue>>(Key::linearIssues));
        benchmark::DoNotOptimize(Persistence::load<QHash<QString, GitHubItem>>(Key::githubItems));
        benchmark::DoNotOptimize(Persistence::load<QHash<QString, FirefliesItem>>(Key::firefliesItems));
        benchmark::DoNotOptimize(Persistence::load<QString>(Key::syncCursor));
        benchmark::DoNotOptimize(Persistence::load<QStringList>(Key::feedCollections));
        benchmark::DoNotOptimize(Persistence::load<QString>(Key::deviceId));
        benchmark::DoNotOptimize(Persistence::load<QString>(Key::syncOwner));
        benchmark::DoNotOptimize(Persistence::load<SyncEngine::SavedState>(Key::syncEngineState));
    }
}
BENCHMARK(BM_LaunchLoads)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows. Whatever is left is a mistyped option, which ends
    // the program before the long runs start.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

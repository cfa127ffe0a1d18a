// The store's refresh rounds, feed publishing, minute clock, refresh timer and
// wake cycle, against the stand-in server over real HTTP. The store's timers
// run on a manual clock and the machine's events come from ManualSystemEvents,
// so no test waits for real time to pass.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/Orderings.h"
#include "SecretService.h"
#include "Services/AuthError.h"
#include "Store/Connections/Connections.h"
#include "StoreFixture.h"
#include "Support/AppPaths.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_StoreRounds {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace storefixture;

namespace {

// Log entries are matched by their whole text. The tests take this one as the sign that a refresh
// round got past its feed pull: a round whose session ends in the pull logs nothing at all.
const QString kRound = u"mirror status"_s;
// Logged when the retry of a waiting task-block write runs. The tick does this apart from the
// round, so a tick can log it without kRound.
const QString kReconcile = u"reconcile blocks"_s;
const QString kCatchUpAssistant = u"assistant if older than 600 s"_s;

// Keeps the order and the repeats of calls, not the order of wanted. Comparing the result with a
// list therefore fails on a step that ran twice or out of turn, while unrelated calls in between
// are ignored.
QStringList only(const QStringList& calls, const QStringList& wanted) {
    QStringList out;
    for (const QString& c : calls)
        if (wanted.contains(c)) out << c;
    return out;
}

// Counts whole-string matches: "GET /v1/sync" does not count "GET /v1/sync/changes" or "GET
// /v1/sync/stream".
qsizetype count(const QStringList& requests, const QString& request) { return requests.count(request); }

QString eventKey(const QString& id) { return u"ann@example.com|primary|"_s + id; }

}  // namespace

// One server process serves all tests, while each test builds its own store through fixture(). The
// usual course is to set the state up, clear the call log, take a request mark, act, and then
// compare what the log and the server saw since. Clearing or marking too early would count the
// setup's own calls and requests.
class TestStoreRounds : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Replaced by the next init(), not by cleanup(), so the folder still exists while cleanup()
    // flushes the last writes.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Held by the class rather than by the test function, so that cleanup() can destroy the store
    // before it flushes and counts failures, even when a check ended the test early.
    std::unique_ptr<StoreFixture> m_fx;

    // The reference is good until cleanup() or another call, which would destroy the fixture it
    // points to. Each test calls it once.
    StoreFixture& fixture() {
        m_fx = std::make_unique<StoreFixture>(m_server, u"ann@example.com"_s);
        return *m_fx;
    }

    // Writes back a copy of the present settings, so the other settings stay as they are. The
    // value goes in unclamped: 0 and negative minutes reach the store, which has to cope with
    // them.
    void setInterval(AppStore& store, qint64 minutes) {
        AppSettings settings = store.settings();
        settings.refreshIntervalMinutes = minutes;
        store.setSettings(settings);
    }

private slots:
    // The server is started once, as it is reset between tests instead. The cache folder is shared
    // by all tests, unlike the data folder that init() replaces.
    void initTestCase() {
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(QDir::tempPath());
    }

    void init() {
        // A fresh folder each time: the feed restores what the last test left.
        m_dir = std::make_unique<QTemporaryDir>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without
        // its own folder or against a server that was not reset.
        QVERIFY(m_dir->isValid());
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        // The server process outlives the tests, so whatever one of them seeded or wrote there has
        // to be wiped before the next.
        QVERIFY(m_server.reset());
    }

    void cleanup() {
        // The store goes first, then the flush, so that writes still pending when the store is
        // destroyed are covered too. The failure count comes last, to take in both steps.
        m_fx.reset();
        Persistence::flushAll();
        // Background work of the store that failed would only show in the log.
        QCOMPARE(async::unobservedFailures(), 0);
    }

    // ---- the refresh tick -------------------------------------------------------------

    void tickDecides_data() {
        // Each row is a full state of the store at the moment of the tick. A round needs a session
        // and an awake, unlocked machine, and the last round must be old enough; a catch-up lifts
        // the lock and the age conditions but not the need for a session.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("machine");   // "", "asleep", "screens asleep", "locked"
        QTest::addColumn<int>("lastRoundAgo");  // seconds; -1: no round yet
        QTest::addColumn<bool>("streamConnected");
        QTest::addColumn<int>("intervalMinutes");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<bool>("expectRound");
        QTest::addColumn<bool>("expectReconcile");
        // Empty means that neither Slack step may run. Otherwise exactly the named one must: the
        // sync and the sweep are checked separately.
        QTest::addColumn<QString>("expectSlack");

        // name                                   signed machine          ago    conn   int catch  round  retry  slack
        QTest::newRow("signed out") << false << "" << -1 << false << 5 << false << false << false << "";
        // Catch-up does not stand in for a session: signed out, even the waiting write is left
        // alone.
        QTest::newRow("signed out, catch-up") << false << "" << -1 << false << 5 << true << false << false << "";
        // With no earlier round there is no age to measure, so the round is due at once.
        QTest::newRow("first tick") << true << "" << -1 << false << 5 << false << true << true << "slack sync";
        // In the three machine rows the retry is held back as well, not just the round.
        QTest::newRow("asleep") << true << "asleep" << -1 << false << 5 << false << false << false << "";
        QTest::newRow("screens asleep") << true << "screens asleep" << -1 << false << 5 << false << false << false
                                        << "";
        QTest::newRow("locked") << true << "locked" << -1 << false << 5 << false << false << false << "";
        // Passes two barriers at once: the screen is locked and the last round is only 5 s old.
        QTest::newRow("locked, catch-up")
            << true << "locked" << 5 << false << 5 << true << true << true << "slack sync";
        // A round is due after nine tenths of the interval: 5 minutes are 300 s, which gives 270.
        // A young round stops only the round, as the waiting write is still retried.
        QTest::newRow("269 s of 270: young") << true << "" << 269 << false << 5 << false << false << true << "";
        QTest::newRow("270 s: due") << true << "" << 270 << false << 5 << false << true << true << "slack sync";
        // The stream tells of the server's changes: timer rounds wait half an hour, whatever the interval.
        QTest::newRow("stream connected, 270 s: young")
            << true << "" << 270 << true << 5 << false << false << true << "";
        QTest::newRow("stream connected, 1799 s: young")
            << true << "" << 1799 << true << 5 << false << false << true << "";
        // The row stamps a round but no sweep, so the sweep counts as due and takes the place of
        // the sync that a store without a stream would run.
        QTest::newRow("stream connected, 1800 s: due")
            << true << "" << 1800 << true << 5 << false << true << true << "slack sweep";
        // Without the stream, 54 s would be enough at this interval, as the rows for interval 0
        // show.
        QTest::newRow("stream connected, 1 minute: 54 s still young")
            << true << "" << 54 << true << 1 << false << false << true << "";
        // Catch-up overrides the half hour and also turns the Slack step from a sweep into a sync.
        QTest::newRow("stream connected, young, catch-up")
            << true << "" << 10 << true << 5 << true << true << true << "slack sync";
        // One minute is 60 s, and nine tenths of it is 54, so 53 is the last young second.
        QTest::newRow("interval 0 counts as 1 minute: 53 s")
            << true << "" << 53 << false << 0 << false << false << true << "";
        QTest::newRow("interval 0: due at 54 s")
            << true << "" << 54 << false << 0 << false << true << true << "slack sync";
        // Uses the same 54 s as interval 0: a negative value must not make the threshold negative,
        // nor every tick due.
        QTest::newRow("negative interval: due at 54 s")
            << true << "" << 54 << false << -3 << false << true << true << "slack sync";
    }

    void tickDecides() {
        QFETCH(bool, signedIn);
        QFETCH(QString, machine);
        QFETCH(int, lastRoundAgo);
        QFETCH(bool, streamConnected);
        QFETCH(int, intervalMinutes);
        QFETCH(bool, catchUp);
        QFETCH(bool, expectRound);
        QFETCH(bool, expectReconcile);
        QFETCH(QString, expectSlack);

        StoreFixture& fx = fixture();
        if (signedIn) fx.signIn();
        setInterval(*fx.store, intervalMinutes);
        if (streamConnected) QVERIFY(fx.connectStream());
        if (lastRoundAgo >= 0) {
            // The age comes from stamping and then moving the manual clock, so it is exact to the
            // second. A row with -1 skips this and leaves the store without any stamp.
            fx.store->stampLastRoundAt();
            fx.clock.advance(std::chrono::seconds(lastRoundAgo));
        }
        // The machine's state is set last, after the stream is up and the clock has moved, so the
        // setup runs on an awake, unlocked machine. An empty name sends no event.
        if (machine == u"asleep"_s) fx.events.sendWillSleep();
        if (machine == u"screens asleep"_s) fx.events.sendScreensDidSleep();
        if (machine == u"locked"_s) fx.events.sendScreenLocked();
        // A task-block write waits to be retried in every row.
        fx.taskBlocks.retryNeeded = true;
        // Taken after the clock has moved, to be compared with the stamp after the tick. An age of
        // 0 would not work in a row that expects a round, since the new stamp would equal the old
        // one; the smallest age used is 5 s.
        const std::optional<QDateTime> before = fx.store->lastRoundAt();
        fx.log.clear();
        const qint64 mark = fx.lastRequest();

        asynctest::run(fx.store->tick(catchUp));

        QCOMPARE(fx.log.has(kRound), expectRound);
        QCOMPARE(fx.store->lastRoundAt() != before, expectRound);
        // The stamp is the manual clock's present time, which stands still during the tick, so it
        // can be compared exactly.
        if (expectRound) QCOMPARE(fx.store->lastRoundAt(), std::optional(fx.clock.now()));
        // The round must also show at the server: the log proves that the steps ran, the request
        // proves that the feed was really pulled.
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s) > 0, expectRound);
        // Checked against its own column, because the retry does not depend on whether a round
        // ran.
        QCOMPARE(fx.log.has(kReconcile), expectReconcile);
        QCOMPARE(fx.log.has(u"slack sync"_s), expectSlack == u"slack sync"_s);
        QCOMPARE(fx.log.has(u"slack sweep"_s), expectSlack == u"slack sweep"_s);
        // Only a catch-up round freshens a stale assistant.
        QCOMPARE(fx.log.has(kCatchUpAssistant), expectRound && catchUp);
    }

    void tickRunsTheRoundInOrder() {
        if (!secretServiceAvailable())
            QSKIP("the document sync keeps secrets in the Keychain: run under scripts/test-session.sh");
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.taskBlocks.retryNeeded = true;
        const qint64 mark = fx.lastRequest();

        asynctest::run(fx.store->tick(true));

        // The conditional full sync first, then the round's feed pull.
        const QStringList requests = fx.requestsSince(mark);
        // The search takes whole entries, so this finds the full sync and not the feed pull, whose
        // path begins the same way.
        const qsizetype sync = requests.indexOf(u"GET /v1/sync"_s);
        const qsizetype pull = requests.indexOf(u"GET /v1/sync/changes"_s);
        // A missing request gives -1. With sync at 0 or more, pull > sync also proves that the
        // pull was found.
        QVERIFY2(sync >= 0 && pull > sync, qPrintable(requests.join(u", ")));
        // The whole log is compared, so an extra call fails the test just as a missing one does.
        // The overlays are applied before the round's own steps, and the waiting task-block write
        // is retried last, after the round, although it was waiting from the start.
        QCOMPARE(fx.log.calls,
                 (QStringList{u"overlay replies"_s, u"overlay edits"_s, u"overlay creates"_s, u"overlay removals"_s,
                              u"retry removals"_s, kRound, u"scopes"_s, u"linear all"_s, u"github all"_s,
                              u"fireflies all"_s, u"slack sync"_s, kCatchUpAssistant, kReconcile}));

        // The next round sends the entity tag of this one.
        fx.clock.advance(1h);
        // The hour makes the plain tick due, since 3600 s is past the 270 s threshold. Without it
        // the last round would be 0 s old and no request would go out.
        const qint64 second = fx.lastRequest();
        asynctest::run(fx.store->tick(false));
        bool conditional = false;
        // Looks for the full sync by its path and notes whether it carried a tag. If there was
        // none, the flag stays false and the test fails; if there were several, the last one
        // decides.
        for (const QJsonValue v : fx.requestLog(second)) {
            const QJsonObject r = v.toObject();
            if (r.value("path").toString() == u"/v1/sync"_s)
                conditional = !r.value("headers").toObject().value("if-none-match").toString().isEmpty();
        }
        QVERIFY(conditional);
    }

    // A round's age is measured by the time that passed, while its stamp is wall-clock time. Both
    // directions are tried because a plain difference of wall-clock times would err both ways:
    // never due after a step back, due too soon after a step forward.
    void settingTheClockBackDoesNotStallRounds() {
        StoreFixture& fx = fixture();
        fx.signIn();
        asynctest::run(fx.store->tick(false));
        QVERIFY(fx.log.has(kRound));

        // The wall clock goes back an hour; 270 s of real time later the round is due all the same.
        fx.clock.setNow(fx.clock.now().addSecs(-3600));
        // By the wall clock the last round now lies 3331 s in the future, yet its age is 269 s,
        // one short of the threshold.
        fx.clock.advance(269s);
        fx.log.clear();
        asynctest::run(fx.store->tick(false));
        QVERIFY(!fx.log.has(kRound));
        fx.clock.advance(1s);
        asynctest::run(fx.store->tick(false));
        QVERIFY(fx.log.has(kRound));
        // The new stamp follows the wall clock as it now stands, so it is 3330 s earlier than the
        // first round's stamp. Stamps may run backwards; code that reads them must not take them
        // as ordered.
        QCOMPARE(fx.store->lastRoundAt(), std::optional(fx.clock.now()));

        // Nor does setting it forward hurry the next one.
        fx.clock.setNow(fx.clock.now().addSecs(7200));
        // The wall clock has moved 7210 s since the last round, but only 10 s have passed.
        fx.clock.advance(10s);
        fx.log.clear();
        asynctest::run(fx.store->tick(false));
        QVERIFY(!fx.log.has(kRound));
    }

    // ---- the refresh timer and the minute clock --------------------------------------------

    void refreshTimerRepeatsAtTheInterval_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("default 5 minutes") << 5 << 300;
        QTest::newRow("one minute") << 1 << 60;
        QTest::newRow("0 counts as 1 minute") << 0 << 60;
        QTest::newRow("negative counts as 1 minute") << -4 << 60;
    }

    void refreshTimerRepeatsAtTheInterval() {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        StoreFixture& fx = fixture();
        fx.signIn();
        setInterval(*fx.store, minutes);
        // Called twice on purpose: a second timer left running would show as two pending timers
        // and would double the rounds.
        fx.store->rescheduleRefreshTimer();
        fx.store->rescheduleRefreshTimer();  // replaces, never adds
        QCOMPARE(fx.clock.pendingTimers(), 1);
        QCOMPARE(fx.clock.nextTimerIn(), std::optional(std::chrono::milliseconds(std::chrono::seconds(seconds))));

        // Stops 1 ms short of the firing to show that the timer does not come early.
        fx.clock.advance(std::chrono::seconds(seconds) - 1ms);
        QVERIFY(!fx.store->lastRoundAt());
        fx.clock.advance(1ms);
        // The firing ran a tick, which began a round, and armed the next firing.
        QCOMPARE(fx.store->lastRoundAt(), std::optional(fx.clock.now()));
        // The next firing is a whole interval away again, counted from the firing and not from the
        // end of the round, which is still running here.
        QCOMPARE(fx.clock.nextTimerIn(), std::optional(std::chrono::milliseconds(std::chrono::seconds(seconds))));
        // The firing only begins the round; the rest goes over real HTTP and needs the event loop.
        // The wait keeps the store from being destroyed in the middle of it.
        QTRY_VERIFY(!fx.store->isRefreshing());
    }

    // With the stream connected the server's changes come through it: the timer's
    // rounds wait half an hour, sync the tools from the feed without asking the
    // server to re-read them, and sweep Slack only when its last sweep is over 2700 s old.
    void timerRoundsWaitForTheStreamConnected() {
        StoreFixture& fx = fixture();
        fx.signIn();
        QVERIFY(fx.connectStream());
        // At one minute the timer fires 30 times in the half hour, so 29 firings must each decide
        // against a round.
        setInterval(*fx.store, 1);
        // As at launch: the first round has just run.
        fx.store->stampLastRoundAt();
        const std::optional<QDateTime> launched = fx.store->lastRoundAt();
        fx.store->rescheduleRefreshTimer();
        fx.log.clear();
        // 29 steps of 60 s reach 1740 s, short of the 1800 s wait. Moving minute by minute lets
        // each firing tick at its own time.
        for (int minute = 1; minute < 30; ++minute) fx.clock.advance(60s);
        QCOMPARE(fx.store->lastRoundAt(), launched);
        QVERIFY(!fx.log.has(kRound));

        // The thirtieth minute makes 1800 s, and the round is due on that very firing.
        fx.clock.advance(60s);
        QCOMPARE(fx.store->lastRoundAt(), std::optional(fx.clock.now()));
        // These are the entries without the " poll" ending, which marks a tool sync that asks the
        // server to read the tool again.
        const QStringList tools{u"linear all"_s, u"github all"_s, u"fireflies all"_s};
        // No sweep has run yet in this store: the first round sweeps.
        QTRY_VERIFY(fx.log.has(u"slack sweep"_s));
        QTRY_VERIFY(!fx.store->isRefreshing());
        // Compared once the round is over, so this shows each tool synced exactly once and in this
        // order.
        QCOMPARE(only(fx.log.calls, tools), tools);

        // Half an hour on, the last sweep is only 1800 s old: the round leaves Slack be.
        fx.log.clear();
        for (int minute = 0; minute < 30; ++minute) fx.clock.advance(60s);
        // Retried because the round runs on after the clock has moved. An earlier round among
        // these thirty minutes would log the tools twice and never match.
        QTRY_COMPARE(only(fx.log.calls, tools), tools);
        QTRY_VERIFY(!fx.store->isRefreshing());
        // That a step did not run can be judged only once the round has ended, hence the wait
        // before this.
        QVERIFY(!fx.log.has(u"slack sweep"_s) && !fx.log.has(u"slack sync"_s));
    }

    void minuteClockFiresJustAfterTheBoundary_data() {
        // The delay is the time to the next full minute plus 50 ms, so that the new minute has
        // surely begun when the clock fires.
        QTest::addColumn<QTime>("armedAt");
        QTest::addColumn<qint64>("firesInMs");
        // From 10:00:30 it is 30000 ms to 10:01, plus 50.
        QTest::newRow("mid-minute") << QTime(10, 0, 30) << qint64(30050);
        // A boundary that is just being crossed does not count: the next one is 60000 ms off, plus
        // 50.
        QTest::newRow("on the boundary") << QTime(10, 1, 0) << qint64(60050);
        // 10 ms are left to the boundary, and 50 more make 60. The margin goes on top, however
        // near the boundary is.
        QTest::newRow("just before it") << QTime(10, 0, 59, 990) << qint64(60);
    }

    void minuteClockFiresJustAfterTheBoundary() {
        QFETCH(QTime, armedAt);
        QFETCH(qint64, firesInMs);
        // A zone half an hour off UTC: the boundary is the local minute's.
        TimeZoneScope zone("Asia/Kolkata");
        StoreFixture& fx = fixture();
        // Set before the clock is armed, since scheduleClock() works out the delay from the time
        // it finds.
        fx.clock.setNow(QDateTime(QDate(2025, 3, 4), armedAt, QTimeZone("Asia/Kolkata")));
        QSignalSpy nowChanged(fx.store.get(), &AppStore::nowChanged);

        // Armed twice to show that the second call replaces the first timer.
        fx.store->scheduleClock();
        fx.store->scheduleClock();
        QCOMPARE(fx.clock.pendingTimers(), 1);
        QCOMPARE(fx.clock.nextTimerIn(), std::optional(std::chrono::milliseconds(firesInMs)));

        // The firing happens inside this call, at 50 ms past the minute. The next boundary is then
        // 59950 ms away, and with the 50 ms margin the delay comes to exactly 60000.
        fx.clock.advance(std::chrono::milliseconds(firesInMs));
        QCOMPARE(fx.store->now(), fx.clock.now());
        QCOMPARE(nowChanged.count(), 1);
        QCOMPARE(fx.log.calls, QStringList{u"digests tick"_s});
        // Re-armed from the firing: the next boundary, 0.05 s after it.
        QCOMPARE(fx.clock.nextTimerIn(), std::optional(60000ms));
    }

    void nowMovesTodayAtMidnight() {
        TimeZoneScope zone("Europe/Berlin");
        StoreFixture& fx = fixture();
        const QTimeZone berlin("Europe/Berlin");
        // Puts the store on 4 March before the spy is attached, so that a change of day caused by
        // this call is not counted.
        fx.store->setNow(QDateTime(QDate(2025, 3, 4), QTime(23, 59, 30), berlin));
        QCOMPARE(fx.store->today(), QDateTime(QDate(2025, 3, 4), QTime(0, 0), berlin));
        QSignalSpy todayChanged(fx.store.get(), &AppStore::todayChanged);

        fx.store->setNow(QDateTime(QDate(2025, 3, 4), QTime(23, 59, 50), berlin));
        QCOMPARE(todayChanged.count(), 0);
        // Berlin is an hour ahead of UTC in March, so this is 23:00:05 on 4 March in UTC. The day
        // changes only if it is taken in local time.
        fx.store->setNow(QDateTime(QDate(2025, 3, 5), QTime(0, 0, 5), berlin));
        QCOMPARE(todayChanged.count(), 1);
        QCOMPARE(fx.store->today(), QDateTime(QDate(2025, 3, 5), QTime(0, 0), berlin));
    }

    // ---- refresh rounds ----------------------------------------------------------------------

    void userInitiatedRoundsPollTheTools_data() {
        QTest::addColumn<bool>("userInitiated");
        QTest::newRow("user") << true;
        QTest::newRow("timer") << false;
    }

    void userInitiatedRoundsPollTheTools() {
        QFETCH(bool, userInitiated);
        StoreFixture& fx = fixture();
        fx.signIn();
        asynctest::run(fx.store->refreshAll(userInitiated, false));
        // The ending is added to the names looked for. If a user's round synced the tools without
        // polling, the filter would drop the plain entries and the comparison would fail on an
        // empty list.
        const QString poll = userInitiated ? u" poll"_s : QString();
        // Catch-up is off in both rows, so the assistant entry here comes from the user's request
        // alone.
        QCOMPARE(fx.log.has(u"assistant in 2000 ms"_s), userInitiated);
        QCOMPARE(only(fx.log.calls, {u"linear all"_s + poll, u"github all"_s + poll, u"fireflies all"_s + poll}),
                 (QStringList{u"linear all"_s + poll, u"github all"_s + poll, u"fireflies all"_s + poll}));
        QVERIFY(fx.store->lastRefresh());
        QVERIFY(!fx.store->isRefreshing());
    }

    void roundAskedForDuringARoundIsDropped() {
        StoreFixture& fx = fixture();
        fx.signIn();
        // Holds the round open at a known place, so the second request is sure to arrive while the
        // first is still running.
        fx.gate.hold = true;
        // The coroutine starts running at the call. The task is kept so that the test can wait for
        // its end after the gate opens.
        QCoro::Task<> running = fx.store->refreshAll(false, false);
        // Waits until the round has passed its feed pull. Only then do the marks taken below leave
        // that pull out.
        QTRY_VERIFY(fx.log.has(kRound));
        QVERIFY(fx.store->isRefreshing());
        const std::optional<QDateTime> refreshed = fx.store->lastRefresh();
        // Planted while the round is held, to tell the two apart: the dropped request must leave
        // the error alone, the running round must clear it when it ends.
        fx.store->setLastError(u"earlier"_s);
        const qint64 mark = fx.lastRequest();

        // Asked for as a user's round and as a catch-up, the strongest request there is, and still
        // dropped. It returns without waiting for the gate; were it queued behind the running
        // round, this line would not finish.
        asynctest::run(fx.store->refreshAll(true, true));
        QVERIFY(!fx.log.has(u"assistant in 2000 ms"_s));
        QCOMPARE(fx.requestsSince(mark), QStringList());
        QCOMPARE(fx.store->lastError(), std::optional(u"earlier"_s));
        QCOMPARE(fx.store->lastRefresh(), refreshed);

        // The hold is lifted before the gate's own clock moves, so the held round finds the gate
        // open when it looks again. Only then is the round waited for.
        fx.gate.hold = false;
        fx.gate.clock.advance(1s);
        asynctest::run(std::move(running));
        QVERIFY(!fx.store->isRefreshing());
        // The pull succeeded: the round clears the old error.
        QCOMPARE(fx.store->lastError(), std::nullopt);
        // One entry in all: the request that was dropped is not made up for later either.
        QCOMPARE(fx.log.count(kRound), 1);
    }

    void slackStepOfARound_data() {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<bool>("streamConnected");
        QTest::addColumn<int>("lastSweepAgo");  // -1: never swept
        QTest::addColumn<QString>("expect");    // "" when Slack is skipped

        QTest::newRow("connected, never swept") << false << false << true << -1 << "slack sweep";
        // The sweep is due only when the last one is more than 2700 s old: at 2700 exactly it is
        // skipped, at 2701 it runs.
        QTest::newRow("connected, swept 2700 s ago") << false << false << true << 2700 << "";
        QTest::newRow("connected, swept 2701 s ago") << false << false << true << 2701 << "slack sweep";
        // A sweep 10 s ago does not hold back a catch-up or a user's round, as both run the sync,
        // which does not look at the last sweep.
        QTest::newRow("connected, catch-up") << false << true << true << 10 << "slack sync";
        QTest::newRow("connected, user") << true << false << true << 10 << "slack sync";
        // With no stream to tell of changes, even a plain timer round syncs Slack, however fresh
        // the last sweep is.
        QTest::newRow("not connected") << false << false << false << 10 << "slack sync";
    }

    void slackStepOfARound() {
        QFETCH(bool, userInitiated);
        QFETCH(bool, catchUp);
        QFETCH(bool, streamConnected);
        QFETCH(int, lastSweepAgo);
        QFETCH(QString, expect);

        StoreFixture& fx = fixture();
        fx.signIn();
        if (streamConnected) QVERIFY(fx.connectStream());
        if (lastSweepAgo >= 0) {
            // Stamped after the stream is up and aged by the manual clock alone, so the 2700 s
            // edge is exact. A row with -1 leaves the store without a sweep.
            fx.store->stampLastSlackSweep();
            fx.clock.advance(std::chrono::seconds(lastSweepAgo));
        }
        fx.log.clear();
        asynctest::run(fx.store->refreshAll(userInitiated, catchUp));
        // Comparing the filtered list, rather than asking for one entry, also catches a round that
        // runs both steps or one of them twice.
        QCOMPARE(only(fx.log.calls, {u"slack sync"_s, u"slack sweep"_s}),
                 expect.isEmpty() ? QStringList() : QStringList{expect});
    }

    // There are two outcomes: a network failure leaves the session alone and the round goes on,
    // while a failure of the token or the account ends the session and the round with it.
    void failedFeedPull_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("authError");  // empty when the session goes on

        const QString expired = QString::fromLatin1(AppStore::kSessionExpiredReason);
        QTest::newRow("server unreachable") << "unreachable"
                                            << "";
        QTest::newRow("token refused twice") << "refused" << expired;
        QTest::newRow("account blocked") << "blocked" << AuthError::of(AuthError::Kind::accountBlocked).message();
        QTest::newRow("not signed in") << "notSignedIn" << expired;
        QTest::newRow("session expired") << "sessionExpired" << expired;
    }

    void failedFeedPull() {
        QFETCH(QString, failure);
        QFETCH(QString, authError);
        StoreFixture& fx = fixture();
        fx.signIn();

        // Both token callbacks fail with the given kind, so the pull has no token to send and
        // fails on that error. The address has no listener, so no server answer can change the
        // result.
        const auto failing = [](AuthError::Kind kind) {
            return SyncAPI(
                QUrl(u"http://127.0.0.1:9"_s), [kind] { return failToken(AuthError::of(kind)); },
                [kind](QString) { return failToken(AuthError::of(kind)); });
        };
        if (failure == u"unreachable"_s) {
            // Nothing listens on the discard port.
            fx.makeStore(clientWithToken(QUrl(u"http://127.0.0.1:9"_s), fx.accessToken));
        } else if (failure == u"refused"_s) {
            fx.makeStore(clientWithToken(m_server.baseUrl(), u"not-a-token"_s));
        } else {
            // The last branch takes whatever name is left, so a new row with a name not listed
            // here would quietly run as an expired session.
            const AuthError::Kind kind = failure == u"blocked"_s       ? AuthError::Kind::accountBlocked
                                         : failure == u"notSignedIn"_s ? AuthError::Kind::notSignedIn
                                                                       : AuthError::Kind::sessionExpired;
            fx.makeStore(failing(kind));
        }
        // makeStore() has put a new store into the fixture, and the sign-in made before it does
        // not carry over.
        fx.signIn();

        asynctest::run(fx.store->refreshAll(false, false));
        QVERIFY(!fx.store->isRefreshing());
        // Holds in every row: the time of the last refresh is set only by a pull that succeeded.
        QCOMPARE(fx.store->lastRefresh(), std::nullopt);
        if (!authError.isEmpty()) {
            // The session ends and nothing more of the round runs.
            QVERIFY(!fx.store->isSignedIn());
            QCOMPARE(fx.store->authError(), std::optional(authError));
            // Not even the overlays or the mirror status are logged, so the round stopped right at
            // the pull.
            QCOMPARE(fx.log.calls, QStringList());
            return;
        }
        // A network failure is the round's error line; the other steps still run.
        QVERIFY(fx.store->isSignedIn());
        QVERIFY(fx.store->lastError() && !fx.store->lastError()->isEmpty());
        QVERIFY(fx.log.has(kRound) && fx.log.has(u"scopes"_s) && fx.log.has(u"linear all"_s));

        // The next round that reaches the server clears the line.
        fx.makeStore(clientWithToken(m_server.baseUrl(), fx.accessToken));
        fx.signIn();
        // The store is new again, so the error line is put there by hand for the round to clear.
        fx.store->setLastError(u"Couldn't reach Plenwick. Check your connection."_s);
        asynctest::run(fx.store->refreshAll(false, false));
        QCOMPARE(fx.store->lastError(), std::nullopt);
        QVERIFY(fx.store->lastRefresh());
    }

    // ---- feed publishing --------------------------------------------------------------------

    void publishesTheFeedWithBlocksHiddenAndOverlaysInOrder() {
        StoreFixture& fx = fixture();
        fx.signIn();
        // Seeded out of order, so that the result cannot come from the order of arrival. The
        // calendars are named so that sorting by name alone would put "Alpha" before the primary
        // one, "Zed".
        fx.seedFeed({feedItem(u"events"_s, eventKey(u"c"_s), eventData(eventKey(u"c"_s))),
                     feedItem(u"events"_s, eventKey(u"a"_s), eventData(eventKey(u"a"_s))),
                     feedItem(u"events"_s, eventKey(u"b"_s), eventData(eventKey(u"b"_s))),
                     feedItem(u"calendarSources"_s, u"ann@example.com|work"_s,
                              calendarData(u"ann@example.com"_s, u"work"_s, false, u"Alpha"_s)),
                     feedItem(u"calendarSources"_s, u"ann@example.com|primary"_s,
                              calendarData(u"ann@example.com"_s, u"primary"_s, true, u"Zed"_s))});
        // Event b is a task's time block: the task stands for it.
        TaskItem task = TaskItem::created(fx.clock.now());
        task.title = u"Write"_s;
        task.blockCalendarKey = u"ann@example.com|primary"_s;
        task.blockEventId = u"b"_s;
        // The task is there before the feed is pulled, so event b is hidden from the first
        // publishing on and never shows in between.
        fx.store->setTasks({task});
        fx.log.clear();

        asynctest::run(fx.store->refreshAll(false, false));

        QStringList ids;
        for (const CalendarEvent& e : fx.store->events()) ids << e.id;
        QCOMPARE(ids, (QStringList{eventKey(u"a"_s), eventKey(u"c"_s)}));
        QCOMPARE(fx.store->calendars().size(), 2);
        QCOMPARE(fx.store->calendars().first().summary, u"Zed"_s);  // primary first
        // The overlays build on one another, so their order is fixed, and invites are announced
        // only after the last of them has been applied.
        QCOMPARE(only(fx.log.calls, {u"overlay replies"_s, u"overlay edits"_s, u"overlay creates"_s,
                                     u"overlay removals"_s, u"announce invites"_s}),
                 (QStringList{u"overlay replies"_s, u"overlay edits"_s, u"overlay creates"_s, u"overlay removals"_s,
                              u"announce invites"_s}));
        // The overlays are also told which events are hidden, by full key.
        QCOMPARE(fx.overlays.lastHidden, QSet<QString>{eventKey(u"b"_s)});

        // Nothing moved: no announcement.
        fx.log.clear();
        // Publishes again without a pull. The same feed and the same overlays give the same list,
        // so there is no change to announce.
        fx.store->publishFromFeed();
        QVERIFY(!fx.log.has(u"announce invites"_s));

        // The block goes away: its event shows again at once.
        task.blockEventId.reset();
        fx.store->setTasks({task});
        // Counted right after setTasks(), with no round and no wait: a change of the blocks
        // publishes within the call. Events a, b and c make 3.
        QCOMPARE(fx.store->events().size(), 3);
        QVERIFY(fx.log.has(u"announce invites"_s));

        // A title edit keeps the block keys: no republish.
        fx.log.clear();
        task.title = u"Write more"_s;
        fx.store->setTasks({task});
        // Every publishing runs the overlays, so a missing overlay entry proves that none took
        // place.
        QVERIFY(!fx.log.has(u"overlay replies"_s));

        // An overlay's change is published.
        fx.overlays.onRemovals = [](QList<CalendarEvent>& events) { events.removeFirst(); };
        // Feed and blocks are as before, and the list still shrinks from 3 to 2. Publishing must
        // therefore not stop early just because the feed is unchanged while an overlay has
        // something to apply.
        fx.store->publishFromFeed();
        QCOMPARE(fx.store->events().size(), 2);
    }

    void publishingPatchesOnlyWhatChanged() {
        StoreFixture& fx = fixture();
        fx.signIn();
        // With nothing in the overlays, the published list is just the feed less the hidden
        // events, which is what expected() below works out. It also lets the store patch its list
        // instead of building it anew.
        fx.overlays.holdsEntries = false;
        // The number is padded to three digits, so 2 gives "e002". Keys sorted as text then follow
        // the numbers, and positions in the list can be foretold.
        const auto key = [](int i) { return eventKey(u"e%1"_s.arg(i, 3, 10, QChar(u'0'))); };
        QJsonArray seed;
        // Even numbers from 0 to 58 make 30 events and leave gaps, so that a later event can land
        // in the middle of the list.
        for (int i = 0; i < 60; i += 2) seed.append(feedItem(u"events"_s, key(i), eventData(key(i), u"Event"_s)));
        fx.seedFeed(seed);
        // What publishing from scratch gives: the feed's events by id, without task blocks.
        const auto expected = [&fx] {
            QList<CalendarEvent> all = fx.feed().events().values();
            // The blocks are asked for at each call, so the same helper serves before and after
            // the tasks change.
            const QSet<QString> blocked = fx.store->blockedEventKeys();
            all.removeIf([&](const CalendarEvent& e) { return blocked.contains(e.id); });
            Orderings::sortEventsByKey(all);
            return all;
        };
        asynctest::run(fx.store->refreshAll(false, false));
        QCOMPARE(fx.store->events().size(), 30);
        QCOMPARE(fx.store->events(), expected());

        // Nothing new: nothing is written.
        const qint64 version = fx.store->derivedVersion();
        // Tries both ways to publish nothing new: directly, and through a whole round whose pull
        // brings no change. Neither may raise the version, which stands for a write to the derived
        // data.
        fx.store->publishFromFeed();
        asynctest::run(fx.store->refreshAll(false, false));
        QCOMPARE(fx.store->derivedVersion(), version);

        // One renamed, one gone, two new ones among the others, one a task's block.
        fx.seedFeed({feedItem(u"events"_s, key(10), eventData(key(10), u"Renamed"_s)),
                     QJsonObject{{"collection", "events"}, {"itemId", key(20)}, {"deleted", true}},
                     feedItem(u"events"_s, key(21), eventData(key(21), u"New"_s)),
                     feedItem(u"events"_s, key(99), eventData(key(99), u"Last"_s))});
        TaskItem block = TaskItem::created(fx.clock.now());
        block.title = u"Write"_s;
        block.blockCalendarKey = u"ann@example.com|primary"_s;
        block.blockEventId = u"e030"_s;
        // Set before the round, so two patches follow each other: e030 leaves the list at once,
        // the feed's changes come with the pull.
        fx.store->setTasks({block});
        asynctest::run(fx.store->refreshAll(false, false));
        QCOMPARE(fx.store->events(), expected());
        // 30 events, less e020, plus e021 and e099, less the hidden e030: 30 again. The equal size
        // says little by itself, so the list is compared in full first.
        QCOMPARE(fx.store->events().size(), 30);
        // Before e010 come e000, e002, e004, e006 and e008, so it sits at index 5. The rename has
        // not moved it.
        QCOMPARE(fx.store->events().at(5).title, u"Renamed"_s);

        // The block goes: its event shows again in its place.
        block.blockEventId.reset();
        fx.store->setTasks({block});
        QCOMPARE(fx.store->events(), expected());
        QCOMPARE(fx.store->events().size(), 31);

        // A reset of the feed starts from scratch.
        fx.feed().clear();
        // A cleared feed leaves no single changes to patch from, yet the 31 events still published
        // must all go.
        fx.store->publishFromFeed();
        QVERIFY(fx.store->events().isEmpty());
    }

    // A block coming or going moves its event within the published list,
    // which keeps its storage: no record is copied while nothing else holds it.
    void aBlockComingAndGoingMovesItsEventInPlace() {
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.overlays.holdsEntries = false;
        const auto key = [](int i) { return eventKey(u"e%1"_s.arg(i, 3, 10, QChar(u'0'))); };
        QJsonArray seed;
        // Without gaps, the number in a key is also its index: e030 is at 30 and e010 at 10.
        for (int i = 0; i < 40; ++i) seed.append(feedItem(u"events"_s, key(i), eventData(key(i), u"Event"_s)));
        fx.seedFeed(seed);
        asynctest::run(fx.store->refreshAll(false, false));
        // QList shares its storage between copies, so while this one lives the store's first
        // change has to detach into storage of its own.
        const QList<CalendarEvent> all = fx.store->events();
        QCOMPARE(all.size(), 40);
        // Attached after the first round, so only the changes made by the tasks are counted.
        QSignalSpy changes(fx.store.get(), &AppStore::eventsChanged);

        const auto blocking = [&fx](const QString& eventId) {
            TaskItem task = TaskItem::created(fx.clock.now());
            task.title = u"Write"_s;
            task.blockCalendarKey = u"ann@example.com|primary"_s;
            task.blockEventId = eventId;
            return task;
        };
        const TaskItem first = blocking(u"e030"_s);
        fx.store->setTasks({first});
        QList<CalendarEvent> expected = all;
        expected.removeAt(30);
        QCOMPARE(fx.store->events(), expected);
        QCOMPARE(changes.count(), 1);
        // `all` still holds the list as it was, so this once the store's is a copy.
        QCOMPARE(all.size(), 40);

        // Nothing else holds it now: the event leaves it where it lies.
        const CalendarEvent* storage = fx.store->events().constData();
        qint64 version = fx.store->derivedVersion();
        const TaskItem second = blocking(u"e010"_s);
        fx.store->setTasks({first, second});
        // Index 10 is still e010, as removing the entry at 30 moved only what came after it.
        expected.removeAt(10);
        QCOMPARE(fx.store->events(), expected);
        // The same address as before shows that the list was neither copied nor built anew.
        // Anything in the test that still held a copy here would force a detach and break this.
        QCOMPARE(fx.store->events().constData(), storage);
        QCOMPARE(changes.count(), 2);
        // The version moves along with the list, so that whatever was derived from the old events
        // is known to be stale.
        QVERIFY(fx.store->derivedVersion() > version);

        // A block of an event the feed does not have changes nothing.
        version = fx.store->derivedVersion();
        const TaskItem elsewhere = blocking(u"nowhere"_s);
        // The set of block keys does change here, but none of the feed's events matches the new
        // one. The store must look at the effect on the list, not just at the keys.
        fx.store->setTasks({first, second, elsewhere});
        QCOMPARE(fx.store->events(), expected);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(fx.store->derivedVersion(), version);

        // The blocks go: their events are back in their places.
        fx.store->setTasks({elsewhere});
        // Both blocks went in one call, and e010 and e030 are back at their old indexes. The
        // signal count below shows one notice for the two of them.
        QCOMPARE(fx.store->events(), all);
        QCOMPARE(changes.count(), 3);
    }

    void feedPullsCoalesce() {
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.seedFeed({feedItem(u"linearIssues"_s, u"lin-1|issue-1"_s,
                              QJsonObject{{"id", "issue-1"},
                                          {"identifier", "ENG-1"},
                                          {"title", "Fix"},
                                          {"url", "https://linear.example/1"},
                                          {"updatedAt", "2025-01-06T08:00:00Z"}})});
        const qint64 mark = fx.lastRequest();

        // The first call starts a pull, and the three that follow arrive while it runs. They fold
        // into a single pull after it, so four calls make two requests. The second pull is needed,
        // as the first may already have read past a change announced later.
        fx.store->pullFeedSoon();
        for (int i = 0; i < 3; ++i) fx.store->pullFeedSoon();
        QVERIFY(fx.store->isPullingFeed());
        QTRY_VERIFY(!fx.store->isPullingFeed());
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), 2);
        QVERIFY(fx.store->lastRefresh());
        // The first pull brought Linear issues in; the second found nothing new.
        QCOMPARE(fx.log.count(u"linear all"_s), 1);
        // Only tools whose collections came with the pull are synced, and no GitHub item was in
        // it.
        QVERIFY(!fx.log.has(u"github all"_s));
    }

    // Unlike a round, a pull set off by a notice reports a network failure only in the log: the
    // error line stays empty. A refused token ends the session just as it does in a round.
    void failedFeedPullAfterANotice() {
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.makeStore(clientWithToken(QUrl(u"http://127.0.0.1:9"_s), fx.accessToken));
        fx.signIn();

        // Has to be set before the pull. Qt Test also fails the test if the announced warning
        // never comes, so this checks the message as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Feed pull after a change notice failed: "_s));
        fx.store->pullFeedSoon();
        QTRY_VERIFY(!fx.store->isPullingFeed());
        // The attempt is stamped although the pull failed.
        QVERIFY(fx.store->lastFeedAttempt());
        QCOMPARE(fx.store->lastError(), std::nullopt);
        QVERIFY(fx.store->isSignedIn());

        // A refused token ends the session.
        fx.makeStore(clientWithToken(m_server.baseUrl(), u"not-a-token"_s));
        fx.signIn();
        fx.store->pullFeedSoon();
        QTRY_VERIFY(!fx.store->isSignedIn());
        QCOMPARE(fx.store->authError(), std::optional(QString::fromLatin1(AppStore::kSessionExpiredReason)));
    }

    // ---- the wake cycle -------------------------------------------------------------------------

    void wakeRestartsTheStreamAndRunsACatchUpRound() {
        StoreFixture& fx = fixture();
        fx.signIn();
        QVERIFY(fx.connectStream());
        fx.store->stampLastRoundAt();  // a young round: wake runs one all the same
        // With the screen locked, what the stream tells of is gathered as deferred work instead of
        // being done. That gives the wake something to drop.
        fx.events.sendScreenLocked();
        fx.emitEvent(u"changes"_s,
                     {{"cursor", "1"}, {"collections", QJsonArray{"tasks", "slack"}}, {"origin", "other"}});
        // The event travels through the real server and stream, so wait until the store has taken
        // it in before sending the machine to sleep.
        QTRY_VERIFY(!fx.store->deferredStreamWork().isEmpty());
        fx.events.sendWillSleep();
        QVERIFY(fx.store->isSystemAsleep());
        fx.log.clear();
        const qint64 mark = fx.lastRequest();

        fx.events.sendDidWake();
        QVERIFY(!fx.store->isSystemAsleep());
        QVERIFY(fx.store->isScreenLocked());  // wake clears only the sleep flag
        QCOMPARE(fx.store->deferredStreamWork(), DeferredStreamWork());
        // The checks from the wake down to here run without waiting: the flags, the dropped work
        // and the start of the round all happen inside the wake event.
        QCOMPARE(fx.store->lastRoundAt(), std::optional(fx.clock.now()));
        // The minute clock is brought up to date before anything else, so the round works with the
        // present time and not that of falling asleep.
        QCOMPARE(fx.log.calls.first(), u"digests tick"_s);
        QTRY_VERIFY(fx.log.has(u"slack sync"_s) && !fx.store->isRefreshing());
        // The stream was connected and is opened again.
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/stream"_s), 1);
        // What was held back is dropped, not replayed: one Slack sync, the round's own.
        QCOMPARE(fx.log.count(u"slack sync"_s), 1);
        // The notice named the tasks collection too, and its document is not fetched on its own:
        // the catch-up round covers it.
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/tasks"_s), 0);
    }

    void wakeRetriesAFailingStreamFromOneSecond() {
        StoreFixture& fx = fixture();
        // Nothing listens there: every attempt fails at once and the stream waits, doubling.
        fx.makeStore(clientWithToken(QUrl(u"http://127.0.0.1:9"_s), fx.accessToken));
        // Takes the stream's log lines away, as every attempt in this test is meant to fail.
        fx.stream().setLogSinkForTesting([](const QString&) {});
        fx.signIn();
        int attempts = 0;
        // Counts attempts as entries into the connecting state, whether or not they reach a
        // server.
        QObject::connect(&fx.stream(), &SyncStream::stateChanged, &fx.stream(), [&] {
            if (fx.stream().state() == SyncStream::State::connecting) ++attempts;
        });
        // Waits for the nth attempt and for the stream to be waiting again. The second part
        // matters: the clock may move only once the retry timer is armed. One attempt too many
        // fails as well, since the count must be equal.
        const auto failedAgain = [&](int n) {
            return QTest::qWaitFor([&] { return attempts == n && fx.stream().state() == SyncStream::State::waiting; });
        };

        fx.stream().start();
        QVERIFY(failedAgain(1));
        // The stream's waits run on the service clock, not on the store's. They double from 1 s to
        // 2 s and then 4 s.
        fx.serviceClock.advance(1s);
        QVERIFY(failedAgain(2));
        fx.serviceClock.advance(2s);
        QVERIFY(failedAgain(3));  // now waiting 4 s

        // No clock moves between sleep and wake, so the fourth attempt can come only from the wake
        // and not from the 4 s wait running out.
        fx.events.sendWillSleep();
        fx.events.sendDidWake();
        QVERIFY(failedAgain(4));      // at once
        fx.serviceClock.advance(1s);  // and again after 1 s, not 4
        QVERIFY(failedAgain(5));
        // The wake also began a catch-up round, which has to end before the test does.
        QTRY_VERIFY(!fx.store->isRefreshing());
    }

    void wakeWithoutSessionOnlyMovesTheClock() {
        StoreFixture& fx = fixture();
        fx.events.sendWillSleep();
        // Time passes while the machine sleeps, so the store's present time is stale until the
        // wake sets it.
        fx.clock.advance(3h);
        const qint64 mark = fx.lastRequest();
        fx.events.sendDidWake();
        QVERIFY(!fx.store->isSystemAsleep());
        QCOMPARE(fx.store->now(), fx.clock.now());
        QCOMPARE(fx.log.calls, QStringList{u"digests tick"_s});
        // One timer only: without a session the wake arms no refresh timer.
        QCOMPARE(fx.clock.pendingTimers(), 1);  // the minute clock
        QCOMPARE(fx.requestsSince(mark), QStringList());

        // Unlock, activation and a day change do nothing more either.
        fx.events.sendScreenLocked();
        fx.events.sendScreenUnlocked();
        QVERIFY(!fx.store->isScreenLocked());
        fx.events.sendDidBecomeActive();
        fx.events.sendDayChanged();
        // One tick is from the wake and one from the day change. Unlock and activation add
        // nothing, and without a session the assistant is not told of the new day.
        QCOMPARE(fx.log.calls, (QStringList{u"digests tick"_s, u"digests tick"_s}));
        QCOMPARE(fx.profileRefreshes, 0);
    }

    void unlock_data() {
        QTest::addColumn<int>("lastRoundAgo");
        QTest::addColumn<bool>("expectRound");
        // Below the 270 s threshold no round runs, so all that was held back must be done by
        // itself: the feed, the documents and Slack.
        QTest::newRow("round young: replays everything") << 100 << false;
        QTest::newRow("round due: the round covers feed and documents") << 270 << true;
    }

    void unlock() {
        if (!secretServiceAvailable())
            QSKIP("the document sync keeps secrets in the Keychain: run under scripts/test-session.sh");
        QFETCH(int, lastRoundAgo);
        QFETCH(bool, expectRound);
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.store->stampLastRoundAt();
        fx.clock.advance(std::chrono::seconds(lastRoundAgo));
        // The stream is idle: unlock starts it.
        fx.events.sendScreenLocked();
        fx.store->startStream();
        QTRY_COMPARE(fx.stream().state(), SyncStream::State::connected);
        // Written under another device's name, so the server announces the change to this store as
        // somebody else's.
        QCOMPARE(fx.putDocument(u"tasks"_s, QJsonArray(), u"other-mac"_s), 200);
        fx.emitEvent(u"changes"_s, {{"cursor", "0"}, {"collections", QJsonArray{"slack"}}});
        // Both kinds of held-back work have to be in before the stream is stopped, or the unlock
        // would have less to replay than the test expects.
        QTRY_VERIFY(fx.store->deferredStreamWork().slackReactions &&
                    fx.store->deferredStreamWork().documents.contains(u"tasks"_s));
        // Stopped only now, so that the unlock finds an idle stream and has to open it again. The
        // log and the mark come after, to leave the first connection out.
        fx.stream().stop();
        fx.log.clear();
        const qint64 mark = fx.lastRequest();

        fx.events.sendScreenUnlocked();
        QVERIFY(!fx.store->isScreenLocked());
        QTRY_VERIFY(fx.log.has(u"slack sync"_s));
        // The work is emptied step by step, so wait for the deferred work, the round and the
        // stream before counting anything.
        QTRY_VERIFY(fx.store->deferredStreamWork().isEmpty());
        QTRY_VERIFY(!fx.store->isRefreshing());
        QTRY_VERIFY(count(fx.requestsSince(mark), u"GET /v1/sync/stream"_s) >= 1);
        QCOMPARE(fx.log.has(kRound), expectRound);
        const QStringList requests = fx.requestsSince(mark);
        // A young round means the tasks document is fetched for itself, once. A due round brings
        // the documents in with its own sync, so a separate request would be a second read of the
        // same thing.
        QCOMPARE(count(requests, u"GET /v1/sync/tasks"_s), expectRound ? 0 : 1);
        const QStringList slack = only(fx.log.calls, {u"slack sync"_s, u"slack sweep"_s});
        if (expectRound) {
            // The round's own Slack step (a sweep once the restarted stream is up), then the held-back sync.
            QCOMPARE(slack.size(), 2);
            // The round must not swallow the held-back sync: the last Slack sync comes after the
            // round has begun.
            QVERIFY(fx.log.calls.indexOf(kRound) < fx.log.calls.lastIndexOf(u"slack sync"_s));
        } else {
            QCOMPARE(slack, QStringList{u"slack sync"_s});
        }
    }

    // The pull waits 600 s after the last attempt while the stream is connected and 60 s while it
    // is not. The edges belong to the pull: 599 and 59 are too young, 600 and 60 are due.
    void activation_data() {
        QTest::addColumn<bool>("streamConnected");
        QTest::addColumn<int>("feedAgo");
        QTest::addColumn<int>("wallClockSet");  // seconds the wall clock is set by on the way
        QTest::addColumn<bool>("expectPull");
        QTest::newRow("connected, 599 s") << true << 599 << 0 << false;
        QTest::newRow("connected, 600 s") << true << 600 << 0 << true;
        QTest::newRow("waiting, 59 s") << false << 59 << 0 << false;
        QTest::newRow("waiting, 60 s") << false << 60 << 0 << true;
        // Only time that passed counts, not where the wall clock was set.
        QTest::newRow("waiting, 60 s, clock set back an hour") << false << 60 << -3600 << true;
        QTest::newRow("waiting, 59 s, clock set on an hour") << false << 59 << 3600 << false;
    }

    void activation() {
        QFETCH(bool, streamConnected);
        QFETCH(int, feedAgo);
        QFETCH(int, wallClockSet);
        QFETCH(bool, expectPull);
        StoreFixture& fx = fixture();
        fx.signIn();
        if (streamConnected) QVERIFY(fx.connectStream());
        fx.store->stampLastFeedAttempt();
        // The wall clock is set between the attempt and the activation, and only then does time
        // pass. With -3600 and 60 the attempt lies 3540 s in the future by the wall clock, yet it
        // is 60 s old.
        fx.clock.setNow(fx.clock.now().addSecs(wallClockSet));
        fx.clock.advance(std::chrono::seconds(feedAgo));
        fx.log.clear();
        const qint64 mark = fx.lastRequest();

        // Taken before the event, to be compared with the stamp. The manual clock stands still
        // meanwhile, so a pull's stamp equals it exactly.
        const QDateTime activatedAt = fx.clock.now();
        fx.events.sendDidBecomeActive();
        // Both steps belong to every activation with a session, whether or not the feed is pulled.
        QCOMPARE(fx.log.calls, (QStringList{u"assistant if older than 600 s"_s, u"slack glance"_s}));
        QCOMPARE(fx.profileRefreshes, 1);
        // A pull stamps its attempt as it starts.
        QCOMPARE(fx.store->lastFeedAttempt() == activatedAt, expectPull);
        // Waits for the pull to succeed, not just to start, before its requests are counted.
        if (expectPull) QTRY_VERIFY(fx.store->lastRefresh());
        QTRY_VERIFY(!fx.store->isPullingFeed());
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), expectPull ? 1 : 0);
        // A connected stream is left alone; an idle one is started.
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/stream"_s), streamConnected ? 0 : 1);
    }

    void profileIsReadAgainOnlyAfterAnHour() {
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.events.sendDidBecomeActive();
        QCOMPARE(fx.profileRefreshes, 1);
        QCOMPARE(fx.store->lastProfileCheck(), std::optional(fx.clock.now()));
        // An hour exactly is not yet enough: the profile is read again only after more than 3600
        // s, so the second more below makes the difference.
        fx.clock.advance(3600s);
        fx.events.sendDidBecomeActive();
        QCOMPARE(fx.profileRefreshes, 1);
        fx.clock.advance(1s);
        fx.events.sendDidBecomeActive();
        QCOMPARE(fx.profileRefreshes, 2);
    }

    void dayClockAndTimeZoneChanges() {
        StoreFixture& fx = fixture();
        fx.signIn();
        fx.clock.setNow(fx.clock.now().addDays(1));
        fx.events.sendDayChanged();
        // The assistant hears of the new day before the clock moves.
        QCOMPARE(fx.log.calls, (QStringList{u"assistant day changed"_s, u"digests tick"_s}));
        QCOMPARE(fx.store->now(), fx.clock.now());
        fx.log.clear();
        // Back by ten minutes: the store's present time has to follow the wall clock backwards as
        // well.
        fx.clock.setNow(fx.clock.now().addSecs(-600));
        fx.events.sendClockChanged();
        fx.events.sendTimeZoneChanged();
        QCOMPARE(fx.log.calls, (QStringList{u"digests tick"_s, u"digests tick"_s}));
        QCOMPARE(fx.store->now(), fx.clock.now());
        // Each of the three events arms the minute clock anew, and still only one timer is
        // pending.
        QCOMPARE(fx.clock.pendingTimers(), 1);
    }

    // An account that arrives late supersedes a connect attempt only if that attempt is for Google
    // too and there is a session. Flows are passed as int so that -1 can stand for none.
    void lateGoogleAccount_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("flow");  // -1: none
        QTest::addColumn<bool>("expectSuperseded");
        QTest::newRow("during a Google connect") << true << int(ConnectFlow::google) << true;
        QTest::newRow("during a Microsoft connect") << true << int(ConnectFlow::microsoft) << false;
        QTest::newRow("no connect running") << true << -1 << false;
        QTest::newRow("signed out") << false << int(ConnectFlow::google) << false;
    }

    void lateGoogleAccount() {
        QFETCH(bool, signedIn);
        QFETCH(int, flow);
        QFETCH(bool, expectSuperseded);
        StoreFixture& fx = fixture();
        if (signedIn) fx.signIn();
        // The flow is set by hand, as no real connect runs here. With -1 the store is left without
        // one.
        if (flow >= 0) fx.store->setConnecting(ConnectFlow(flow));
        Connections& connections = *fx.store->connectionsPart();
        std::optional<async::CancelToken> attempt;
        // The attempt only hands out its cancel token and ends at once. The token outlives it, so
        // the test can see later whether it was cancelled.
        connections.launchConnect([&attempt](async::CancelToken cancel) -> QCoro::Task<> {
            attempt = cancel;
            co_return;
        });
        // Also shows that launchConnect() runs the attempt within the call, up to where the token
        // is noted.
        QVERIFY(attempt);
        fx.log.clear();

        GoogleAccount account;
        account.email = u"late@example.com"_s;
        asynctest::run(connections.adoptLateGoogleAccount(account));
        QCOMPARE(connections.supersededGoogleConnect(), expectSuperseded);
        // Superseding and cancelling go together: the attempt of another provider must be left
        // running.
        QCOMPARE(attempt->isCancelled(), expectSuperseded);
        // The account itself is taken in whenever there is a session, also when no attempt was
        // superseded.
        QCOMPARE(fx.log.has(u"take in late@example.com"_s), signedIn);
    }
};

QTEST_GUILESS_MAIN(TestStoreRounds)
}  // namespace tst_StoreRounds
#include "tst_StoreRounds.moc"

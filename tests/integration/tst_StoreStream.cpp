// The store's handling of the server's event stream against the stand-in's
// real stream: "hello" and "changes" notices, seeded feed items, documents
// written by another machine, and the work held back while the machine sleeps
// or the screen is locked. The document sync engine keeps secrets in the
// Keychain, so these tests run under scripts/test-session.sh.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "SecretService.h"
#include "StoreFixture.h"
#include "Support/AppPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QTest>

namespace tst_StoreStream {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace storefixture;

namespace {

// Matches the whole string, so counting "GET /v1/sync" does not also count "GET /v1/sync/changes"
// or "GET /v1/sync/tasks".
qsizetype count(const QStringList& requests, const QString& request) { return requests.count(request); }

// Builds the data of a "changes" notice. The cursor is the same "1" in each of them; what differs
// is the collections and the origin, whose key is left out altogether when none is given.
QJsonObject changes(const QStringList& collections, const QString& origin = {}) {
    QJsonObject data{{"cursor", "1"}, {"collections", QJsonArray::fromStringList(collections)}};
    if (!origin.isEmpty()) data.insert("origin", origin);
    return data;
}

}  // namespace

// One server process serves the whole run, while the data directory and the store are new for each
// test. Most tests take a mark with lastRequest() and then look only at requestsSince(mark), so
// requests from signing in and connecting do not enter the counts. The log in the fixture records
// calls that are not seen as server requests, such as the assistant nudges.
class TestStoreStream : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Assigning the next directory in init() destroys the previous one, which also deletes it from
    // disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the server and the directory, so it would be destroyed before both of them.
    // cleanup() normally empties it earlier.
    std::unique_ptr<StoreFixture> m_fx;

    // A signed-in store whose stream has said its first hello.
    StoreFixture& connected() {
        m_fx = std::make_unique<StoreFixture>(m_server, u"ann@example.com"_s);
        m_fx->signIn();
        // A QVERIFY cannot stand here: on failure it returns without a value, and this function
        // has to return a reference.
        if (!m_fx->connectStream()) qWarning("the stream did not connect");
        // Connecting logs an assistant nudge of its own. Clearing it lets tests compare the log
        // exactly from here on.
        m_fx->log.clear();
        return *m_fx;
    }

    // Sends a raw event and waits until the store has taken it in: a marker
    // notice sent behind it ("assistant") is seen once everything before it was.
    void deliver(StoreFixture& fx, const QString& name, const QJsonObject& data) {
        // Taken before anything is sent, because the log may already hold markers from an earlier
        // deliver() in the same test.
        const qsizetype before = fx.log.count(u"assistant handled cleared"_s);
        fx.emitEvent(name, data);
        fx.emitEvent(u"changes"_s, changes({u"assistant"_s}));
        QTRY_COMPARE(fx.log.count(u"assistant handled cleared"_s), before + 1);
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips all the tests, not just this function.
        if (!secretServiceAvailable())
            QSKIP("the document sync keeps secrets in the Keychain: run under scripts/test-session.sh");
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(QDir::tempPath());
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        // The process lives on between tests, so its contents have to be emptied here.
        // Expectations such as exactly one event or one task depend on that.
        QVERIFY(m_server.reset());
    }

    void cleanup() {
        // The store goes before the flush, so it can no longer add writes behind it. The failure
        // count is read last and so includes what went wrong during both steps.
        m_fx.reset();
        Persistence::flushAll();
        // Background work of the store that failed would only show in the log.
        QCOMPARE(async::unobservedFailures(), 0);
    }

    // ---- starting ---------------------------------------------------------------------------

    void startingTheStreamWiresItAndNudgesTheAssistant() {
        // Set up by hand rather than with connected(), which would clear the very log entry that
        // is checked below.
        m_fx = std::make_unique<StoreFixture>(m_server, u"ann@example.com"_s);
        StoreFixture& fx = *m_fx;
        fx.signIn();
        const qint64 mark = fx.lastRequest();
        QVERIFY(fx.connectStream());
        QCOMPARE(fx.log.calls, QStringList{u"assistant in 350 ms"_s});
        // The first hello after a start from rest does nothing: launch and sign-in sync themselves.
        deliver(fx, u"keepalive"_s, {});
        // The list is compared whole: opening the stream is the only request, so the first hello
        // started neither a full sync nor a read of the feed.
        QCOMPARE(fx.requestsSince(mark), QStringList{u"GET /v1/sync/stream"_s});
        // The first entry comes from connecting, the other two from the marker notice.
        QCOMPARE(fx.log.calls,
                 (QStringList{u"assistant in 350 ms"_s, u"assistant handled cleared"_s, u"assistant in 350 ms"_s}));
    }

    // ---- hello ----------------------------------------------------------------------------------

    void laterHellos_data() {
        QTest::addColumn<QJsonValue>("cursor");  // Undefined: no cursor at all
        QTest::addColumn<bool>("expectPull");
        // The error line reports a failed read of the feed (the server was away).
        QTest::addColumn<bool>("readFailed");
        // Nothing is seeded here, so "0" is where the store's feed already stands and only the
        // full sync runs. "5" is ahead of it and adds one read of the feed. A cursor may come as a
        // string or as a number, and a missing one counts as a reason to read.
        QTest::newRow("feed already there") << QJsonValue("0") << false << false;
        QTest::newRow("feed behind") << QJsonValue("5") << true << false;
        QTest::newRow("numeric cursor ahead") << QJsonValue(7) << true << false;
        QTest::newRow("no cursor") << QJsonValue(QJsonValue::Undefined) << true << false;
        // The same cursor as in the first row, yet a read is expected: the recorded refresh error
        // alone is enough to cause it.
        QTest::newRow("feed already there, its last read failed") << QJsonValue("0") << true << true;
    }

    void laterHellos() {
        QFETCH(QJsonValue, cursor);
        QFETCH(bool, expectPull);
        QFETCH(bool, readFailed);
        StoreFixture& fx = connected();
        if (readFailed) fx.store->setLastError(u"Connection refused"_s, AppStore::ErrorKind::refresh);
        const qint64 mark = fx.lastRequest();

        QJsonObject data;
        if (!cursor.isUndefined()) data.insert("cursor", cursor);
        deliver(fx, u"hello"_s, data);
        QVERIFY(fx.log.has(u"assistant if older than 600 s"_s));
        // Each row expects one full sync, whatever the cursor says; the cursor only decides about
        // the feed.
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync"_s), 1);
        QTRY_VERIFY(!fx.store->isPullingFeed());
        // Read once without retrying, so the waits above have to come first. A zero seen while a
        // pull was still under way would prove nothing.
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), expectPull ? 1 : 0);
        // The read went through: the report of the failed one is gone.
        if (readFailed) QTRY_VERIFY(!fx.store->lastError());
    }

    void firstHelloAfterAStartThatFoundTheServerAway_data() {
        QTest::addColumn<bool>("syncOffline");
        QTest::addColumn<bool>("readFailed");
        QTest::newRow("the start's full sync found it away") << true << false;
        QTest::newRow("the start's read of the feed failed") << false << true;
    }
    // The start's own sync and round could not reach the server: its first
    // hello catches up, so what was changed meanwhile goes out.
    void firstHelloAfterAStartThatFoundTheServerAway() {
        QFETCH(bool, syncOffline);
        QFETCH(bool, readFailed);
        // connected() would already have used up the first hello, and the state below must be in
        // place before that hello arrives.
        m_fx = std::make_unique<StoreFixture>(m_server, u"ann@example.com"_s);
        StoreFixture& fx = *m_fx;
        fx.signIn();
        if (syncOffline) fx.store->setSyncStatus(SyncStatus::offline());
        if (readFailed) fx.store->setLastError(u"Connection refused"_s, AppStore::ErrorKind::refresh);
        const qint64 mark = fx.lastRequest();
        QVERIFY(fx.connectStream());
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync"_s), 1);
        // An offline sync status is made good by the full sync alone, so that row expects 0 reads
        // of the feed. The failed read expects 1 on top of the full sync.
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), readFailed ? 1 : 0);
        QTRY_COMPARE(fx.store->syncStatus(), SyncStatus::idle());
    }

    void helloWithoutSessionDoesNothing() {
        StoreFixture& fx = connected();
        // Cleared only after connecting, so the stream is still up and the hello does reach the
        // store. The marker is handled without a session too, or deliver() would time out.
        fx.store->setSession(std::nullopt);
        const qint64 mark = fx.lastRequest();
        deliver(fx, u"hello"_s, {});
        QVERIFY(!fx.log.has(u"assistant if older than 600 s"_s));
        QCOMPARE(fx.requestsSince(mark), QStringList());
    }

    // ---- changes ---------------------------------------------------------------------------------

    void seededFeedItemsArePulledAndPublished() {
        StoreFixture& fx = connected();
        const QString key = u"ann@example.com|primary|e1"_s;
        // No notice is sent by hand: seeding the feed has to be enough to make the store pull.
        fx.seedFeed({feedItem(u"events"_s, key, eventData(key, u"Planning"_s)),
                     feedItem(u"calendarSources"_s, u"ann@example.com|primary"_s,
                              calendarData(u"ann@example.com"_s, u"primary"_s, true, u"Ann"_s))});
        QTRY_COMPARE(fx.store->events().size(), 1);
        QCOMPARE(fx.store->events().first().title, u"Planning"_s);
        QCOMPARE(fx.store->calendars().size(), 1);
        QVERIFY(fx.store->lastRefresh());
        QVERIFY(fx.log.has(u"announce invites"_s));
    }

    void documentWrittenByAnotherMachineIsPulled() {
        StoreFixture& fx = connected();
        const qint64 mark = fx.lastRequest();
        TaskItem task = TaskItem::created(fx.clock.now());
        task.title = u"From the other Mac"_s;
        // The body is made with the app's own serialiser and parsed back, so the document has the
        // form that the store reads.
        const QJsonValue tasks = QJsonDocument::fromJson(json::toBytes(QList<TaskItem>{task})).array();
        // The origin differs from this device's id; the next test writes with the device's own id
        // and expects no pull.
        QCOMPARE(fx.putDocument(u"tasks"_s, tasks, u"other-mac"_s), 200);

        QTRY_COMPARE(fx.store->tasks().size(), 1);
        QCOMPARE(fx.store->tasks().first().title, u"From the other Mac"_s);
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/tasks"_s), 1);
    }

    void ownWritesAndUnknownCollectionsAreIgnored() {
        StoreFixture& fx = connected();
        const qint64 mark = fx.lastRequest();
        QCOMPARE(fx.putDocument(u"tasks"_s, QJsonArray(), Persistence::cachedDeviceId()), 200);
        // This origin is foreign, so here it is the collection names that make the store ignore
        // the notice.
        deliver(fx, u"changes"_s, changes({u"somethingNew"_s, u"notes"_s}, u"other-mac"_s));
        QVERIFY(!fx.store->isPullingFeed());
        const QStringList requests = fx.requestsSince(mark);
        QCOMPARE(count(requests, u"GET /v1/sync/tasks"_s), 0);
        QCOMPARE(count(requests, u"GET /v1/sync/changes"_s), 0);
        // Only the marker that deliver() sends behind them did anything.
        QCOMPARE(fx.log.calls, (QStringList{u"assistant handled cleared"_s, u"assistant in 350 ms"_s}));
    }

    void slackNoticesAreFoldedAndAssistantNudged() {
        StoreFixture& fx = connected();
        // Keeps the first sync running, so that the later notices find it still busy.
        fx.gate.hold = true;
        fx.emitEvent(u"changes"_s, changes({u"slack"_s}));
        QTRY_COMPARE(fx.log.count(u"slack sync"_s), 1);
        // Three more while the first runs: one more sync.
        for (int i = 0; i < 3; ++i) fx.emitEvent(u"changes"_s, changes({u"slack"_s, u"slackMessages"_s}));
        // Nudges are not folded as the syncs are: the three notices that name "slackMessages" give
        // three. Waiting for all of them also ensures that they have been taken in before the
        // clock moves.
        QTRY_COMPARE(fx.log.count(u"assistant if older than 60 s"_s), 3);
        fx.gate.clock.advance(1s);
        QTRY_COMPARE(fx.log.count(u"slack sync"_s), 2);
        // Another step of the clock would let a further queued sync start. Four notices end in two
        // syncs.
        fx.gate.clock.advance(1s);
        QCOMPARE(fx.log.count(u"slack sync"_s), 2);
    }

    // ---- held back while asleep or locked ---------------------------------------------------------

    void lockedScreenHoldsDocumentsUntilUnlock() {
        StoreFixture& fx = connected();
        // A round ran just now: unlock only replays.
        fx.store->stampLastRoundAt();
        fx.events.sendScreenLocked();
        // Kept for the whole test, so the single read of "tasks" expected after unlocking is the
        // total since the lock.
        const qint64 mark = fx.lastRequest();
        QCOMPARE(fx.putDocument(u"tasks"_s, QJsonArray(), u"other-mac"_s), 200);
        deliver(fx, u"changes"_s, changes({u"events"_s}));  // the feed is never held back
        // Only "tasks" is held. The "events" notice behind it went to the feed and left no trace
        // in the held work.
        QCOMPARE(fx.store->deferredStreamWork().documents, QSet<QString>{u"tasks"_s});
        QVERIFY(!fx.store->deferredStreamWork().feed);
        QTRY_VERIFY(!fx.store->isPullingFeed());
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/tasks"_s), 0);
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), 1);

        // An "assistant" notice goes through even while locked.
        QVERIFY(fx.log.has(u"assistant in 350 ms"_s));

        fx.events.sendScreenUnlocked();
        QVERIFY(fx.store->deferredStreamWork().isEmpty());
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/tasks"_s), 1);
        QVERIFY(!fx.log.has(u"mirror status"_s));
    }

    void screensWakeReplaysInTheirOrder() {
        StoreFixture& fx = connected();
        fx.events.sendScreensDidSleep();
        const qint64 mark = fx.lastRequest();
        deliver(fx, u"changes"_s, changes({u"slack"_s, u"tasks"_s}, u"other-mac"_s));
        // The second notice adds to what is already held instead of replacing it, as the combined
        // record below shows.
        deliver(fx, u"changes"_s, changes({u"settings"_s, u"slackMessages"_s}, u"other-mac"_s));
        DeferredStreamWork held;
        held.slackReactions = true;
        held.slackMessages = true;
        held.documents = {u"tasks"_s, u"settings"_s};
        QCOMPARE(fx.store->deferredStreamWork(), held);
        QVERIFY(!fx.log.has(u"slack sync"_s));
        // Both deliver() calls left marker entries, which would spoil the exact comparison after
        // waking.
        fx.log.clear();

        fx.events.sendScreensDidWake();
        QVERIFY(!fx.store->areScreensAsleep());
        QVERIFY(fx.store->deferredStreamWork().isEmpty());
        // Compared without waiting: the held Slack work is replayed within the wake call, as one
        // sync and then one nudge, although two notices had asked for it.
        QCOMPARE(fx.log.calls, (QStringList{u"slack sync"_s, u"assistant if older than 60 s"_s}));
        // One pull of both documents, in the order they are synchronised.
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/settings"_s), 1);
        // Settings is the later of the two, so once its request has been seen the one for tasks
        // must be in the list as well. Other requests are filtered out, as only the order of these
        // two matters.
        QStringList documents;
        for (const QString& r : fx.requestsSince(mark))
            if (r == u"GET /v1/sync/tasks"_s || r == u"GET /v1/sync/settings"_s) documents << r;
        QCOMPARE(documents, (QStringList{u"GET /v1/sync/tasks"_s, u"GET /v1/sync/settings"_s}));
    }

    void asleepPullsTheFeedAtOnce() {
        StoreFixture& fx = connected();
        fx.events.sendWillSleep();
        const qint64 mark = fx.lastRequest();
        deliver(fx, u"changes"_s, changes({u"events"_s}));
        // System sleep does not hold back the feed either: nothing is recorded, and the read
        // happens without any wake event.
        QVERIFY(fx.store->deferredStreamWork().isEmpty());
        QTRY_VERIFY(!fx.store->isPullingFeed());
        QCOMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/changes"_s), 1);
    }

    void heldWorkWaitsForASession() {
        StoreFixture& fx = connected();
        fx.events.sendScreenLocked();
        deliver(fx, u"changes"_s, changes({u"tasks"_s}, u"other-mac"_s));
        // Copied by value, because the store's session is cleared on the next line and put back
        // later.
        const UserSession session = *fx.store->session();
        fx.store->setSession(std::nullopt);
        fx.store->stampLastRoundAt();
        fx.events.sendScreenUnlocked();
        // Neither the unlock nor a direct flush may drop the held documents while nobody is signed
        // in; they stay recorded for a later flush.
        fx.store->flushDeferredStreamWork();
        QCOMPARE(fx.store->deferredStreamWork().documents, QSet<QString>{u"tasks"_s});

        const qint64 mark = fx.lastRequest();
        fx.store->setSession(session);
        fx.store->flushDeferredStreamWork();
        // The record is emptied as soon as the flush returns, while the request itself follows
        // later and has to be waited for.
        QVERIFY(fx.store->deferredStreamWork().isEmpty());
        QTRY_COMPARE(count(fx.requestsSince(mark), u"GET /v1/sync/tasks"_s), 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreStream)
}  // namespace tst_StoreStream
#include "tst_StoreStream.moc"

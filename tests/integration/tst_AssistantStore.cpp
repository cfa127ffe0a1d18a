// The assistant's part of the store against the stand-in: refresh triggers and
// their debounce on a manual clock, the entity tag and equal-bytes rules, the
// cached day across a restart, answers that land after a sign-out or behind a
// newer refresh, waiting own actions (held, expired, skipped) and chat turns.

#include "AssistantWorld.h"
#include "StoreFixture.h"
#include "TimeZoneScope.h"

#include "Services/Slack/SlackNames.h"
#include "Services/Sync/Persistence.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AppPaths.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>

namespace tst_AssistantStore {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using storefixture::StoreFixture;

namespace {

using assistantworld::AssistantWorld;

// The day the manual clock stands on, in the form the saved day uses. A cache saved under it
// counts as today's and is restored by a new store; were the clock's starting day to change
// without this value, such a cache would be dropped as a past day's.
const QString kDay = u"2025-01-06"_s;

}  // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init() and cleanup() around every row, so no row sees another's stores.
// Q_OBJECT stands in a source file here, which is why the moc output is included at the end.
class TestAssistantStore : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Holds a reference to m_server, so it has to be declared after it: members are built in
    // declaration order and destroyed in reverse.
    AssistantWorld m_world{m_server};

    storefixture::StoreFixture& fx() const { return m_world.fx(); }
    // A second call within a test plays a restart: the new store starts from what the earlier one
    // kept on disk. It also moves m_assistant on, so statusOf() answers for the newest store while
    // references taken earlier still name the older one.
    AssistantStore& makeAssistant() {
        m_assistant = &m_world.make();
        return *m_assistant;
    }
    void post(const QString& path, QJsonObject body) const { m_world.post(path, std::move(body)); }
    void seedActions(const QJsonArray& actions) const { m_world.seedActions(actions); }
    QJsonArray todayRequests(qint64 since) const { return m_world.requests(since, u"/v1/assistant/today"_s); }
    static bool refreshed(AssistantStore& a) { return AssistantWorld::refreshed(a); }
    static QJsonObject action(const QString& id, const QString& kind, const QString& scope, const QString& status,
                              const QDateTime& created, const QJsonObject& payload = {}) {
        return AssistantWorld::action(id, kind, scope, status, created, payload);
    }
    // Reads m_assistant without a check, so makeAssistant() has to come first. Tests that build
    // stores with m_world.make() directly leave the pointer alone and call the static version with
    // the store they mean.
    QString statusOf(const QString& id) const { return AssistantWorld::statusOf(*m_assistant, id); }

    // The part the last makeAssistant() gave.
    AssistantStore* m_assistant = nullptr;

private slots:
    void initTestCase() { m_world.start(); }
    void init() { m_world.init(); }
    // The pointer is cleared before the world lets go of its stores, so nothing can reach a store
    // of the test before through it.
    void cleanup() {
        m_assistant = nullptr;
        m_world.cleanup();
    }

    // ---- triggers -------------------------------------------------------------------------

    void triggersAreDebounced() {
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        a.refreshSoon(350ms);
        fx().clock.advance(100ms);
        // The second trigger restarts the wait instead of adding one. The first alone would fire
        // at 350 ms; asked again at 100 ms, the refresh is due at 450 ms. The clock then stands at
        // 449 ms with the timer still pending, and one more millisecond sends a single request for
        // both triggers.
        a.refreshSoon(350ms);
        fx().clock.advance(349ms);
        QCOMPARE(fx().clock.pendingTimers() > 0, true);
        QCOMPARE(finished.count(), 0);
        fx().clock.advance(1ms);
        // The manual clock only starts the request. The answer comes over a real connection, so
        // this wait is in real time, as are the other waits with a limit of 10000 ms.
        QVERIFY(finished.wait(10000));
        QCOMPARE(todayRequests(since).size(), 1);
        QCOMPARE(a.availability(), AssistantStore::Availability::on);
        QCOMPARE(a.lastRefresh(), std::optional(fx().clock.now()));
    }

    // The shell asks for the composer: it is marked for its next showing and the request rises by one,
    // so a composer already on screen takes the keyboard too; a reset keeps the count.
    void composerFocusRequests() {
        AssistantStore& a = makeAssistant();
        QSignalSpy raised(a.chat(), &AssistantChat::focusRequestChanged);
        const int before = a.chat()->focusRequest();
        a.chat()->requestComposerFocus();
        a.chat()->requestComposerFocus();
        QCOMPARE(a.chat()->focusRequest(), before + 2);
        QCOMPARE(raised.count(), 2);
        QVERIFY(a.chat()->composerFocusPending());
        // Lowered by hand, as a composer does once it has been shown. The checks after the reset
        // then tell that the reset neither raises the mark again nor takes back the count, which
        // views compare with the value they saw last.
        a.chat()->setComposerFocusPending(false);
        a.reset();
        QCOMPARE(a.chat()->focusRequest(), before + 2);
        QVERIFY(!a.chat()->composerFocusPending());
    }

    void staleAndDayChange() {
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        // The store may keep timers of its own, so the checks below compare with this count and
        // not with zero.
        const int timers = fx().clock.pendingTimers();
        // Young and of today: nothing scheduled.
        fx().clock.advance(599s);
        // The limit is inclusive: 599 s after the last refresh a limit of 600 s schedules nothing,
        // and at exactly 600 s one timer is added. That timer is the debounce, so the request
        // leaves only after the 350 ms advanced below.
        a.refreshIfStale(600s);
        QCOMPARE(fx().clock.pendingTimers(), timers);
        fx().clock.advance(1s);
        a.refreshIfStale(600s);
        QCOMPARE(fx().clock.pendingTimers(), timers + 1);
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        fx().clock.advance(350ms);
        QVERIFY(finished.wait(10000));

        // Signed out: nothing at all.
        fx().store->setSession(std::nullopt);
        fx().clock.advance(3600s);
        // An hour has passed, so the day is stale by age; only the absent session keeps a refresh
        // from being scheduled. The count is back at the starting one, so the timer used above is
        // gone too.
        a.refreshIfStale(600s);
        QCOMPARE(fx().clock.pendingTimers(), timers);
    }

    // ---- the tag and the bytes ------------------------------------------------------------------

    void tagAndEqualBytes() {
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, fx().clock.now())});
        AssistantStore& a = makeAssistant();
        qint64 since = fx().lastRequest();
        QVERIFY(refreshed(a));
        QVERIFY(a.saved() && a.saved()->etag);
        const QString tag = *a.saved()->etag;
        // Nothing has been saved yet, so there is no tag to send and the first read has to be
        // unconditional.
        QCOMPARE(todayRequests(since)[0][u"headers"_s][u"If-None-Match"_s].toString(), QString());

        // The same day again: the tag goes out, 304 comes back, nothing is applied.
        QSignalSpy actionsChanged(&a, &AssistantStore::actionsChanged);
        since = fx().lastRequest();
        QVERIFY(refreshed(a));
        // A 304 still counts as a successful refresh. The request count shows that the store did
        // ask the server and did not merely skip the second read; the spy was made after the first
        // refresh, so it counts changes from the second alone.
        const QJsonArray second = todayRequests(since);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0][u"status"_s].toInt(), 304);
        QCOMPARE(actionsChanged.count(), 0);

        // A restart whose cache holds the same bytes under an old tag: 200 with the same
        // bytes stores the new tag and applies nothing.
        Persistence::save(AssistantStore::SavedToday{kDay, u"\"old\""_s, a.saved()->raw},
                          QString(Persistence::Key::plenwickToday));
        // The cache is written before the store is made because the store reads it while starting:
        // the one action is there before any refresh. The spy is made after that load, so it would
        // catch only what the refresh applies.
        AssistantStore& b = makeAssistant();
        QCOMPARE(b.actions().size(), 1);
        QSignalSpy restartedChanges(&b, &AssistantStore::actionsChanged);
        QVERIFY(refreshed(b));
        // Tag and bytes are judged apart. The server does not know the old tag and sends a full
        // answer; its bytes equal the saved ones, so the new tag is taken over while the actions
        // stay untouched and no change is signalled.
        QCOMPARE(b.saved()->etag, std::optional(tag));
        QCOMPARE(restartedChanges.count(), 0);
        Persistence::flushAll();
        // The new tag must reach the kept copy as well as the store's memory. Otherwise the next
        // start would send the old tag again and fetch the whole day for nothing.
        QCOMPARE(Persistence::load<AssistantStore::SavedToday>(QString(Persistence::Key::plenwickToday))->etag,
                 std::optional(tag));
    }

    // A kept day is restored only if it is today's and its bytes can be read. Each of the last two
    // rows breaks one of these conditions and keeps the other.
    void restartShowsTheCachedDay_data() {
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<bool>("restored");
        QTest::newRow("today") << 0 << false << true;
        QTest::newRow("yesterday's") << 1 << false << false;
        QTest::newRow("today's, bytes unreadable") << 0 << true << false;
    }
    void restartShowsTheCachedDay() {
        QFETCH(int, daysOld);
        QFETCH(bool, corrupt);
        QFETCH(bool, restored);
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, fx().clock.now())});
        // Switching the assistant off gives the day an availability that differs from the one a
        // fresh store has. A restored day then shows as off and a dropped one as unknown, which
        // the default answer could not tell apart from a later refresh.
        post(u"/_dev/assistant/day"_s, {{"date", kDay}, {"enabled", false}});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QCOMPARE(a.availability(), AssistantStore::Availability::off);
        AssistantStore::SavedToday saved = *a.saved();
        // Only the day's label is moved back, the bytes stay good. With daysOld at 1 the record
        // says 2025-01-05 while the clock is still on 2025-01-06, and the store has to drop it for
        // its date alone.
        saved.day = PlenwickWire::day(fx().clock.now().addDays(-daysOld));
        // An array that is never closed, so parsing fails. The store then drops the whole record,
        // tag included: keeping the tag would let the server answer 304 for a day the store cannot
        // show.
        if (corrupt) saved.raw = "[1, 2";
        Persistence::save(saved, QString(Persistence::Key::plenwickToday));

        AssistantStore& b = makeAssistant();
        QCOMPARE(b.actions().size(), restored ? 1 : 0);
        QCOMPARE(b.saved().has_value(), restored);
        QCOMPARE(b.availability(),
                 restored ? AssistantStore::Availability::off : AssistantStore::Availability::unknown);
        // Showing a cached day is not a refresh. The time stays empty even when the day was
        // restored, so the age of the cache is never taken for a fresh answer.
        QVERIFY(!b.lastRefresh());
    }

    // ---- a day that does not begin at midnight ---------------------------------------------------

    void dayStartingAfterMidnight_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        // Havana and Santiago go forward at midnight there: the day begins at 01:00.
        QTest::newRow("Havana, no midnight")
            << QByteArray("America/Havana") << QDateTime(QDate(2027, 3, 14), QTime(16, 0), Qt::UTC);
        QTest::newRow("Santiago, no midnight")
            << QByteArray("America/Santiago") << QDateTime(QDate(2027, 9, 5), QTime(15, 0), Qt::UTC);
        // This day begins at midnight as usual but ends at the midnight that does not exist, so it
        // tries the day's end where the other rows try its beginning.
        QTest::newRow("Havana, the day before")
            << QByteArray("America/Havana") << QDateTime(QDate(2027, 3, 13), QTime(17, 0), Qt::UTC);
    }
    void dayStartingAfterMidnight() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        // The zone has to be in place before Calendar::current() is taken and before the world is
        // set up again, as both day borders and wall times depend on it.
        const TimeZoneScope inZone(zone);
        const Calendar calendar = Calendar::current();
        // Proposed late the evening before; the new day's answer no longer has it, so it goes.
        const QDateTime evening = calendar.date(calendar.day(now).addDays(-1), QTime(23, 0));
        // init() has already run for this row with its default time. The world is set up a second
        // time so that the clock starts at 23:00 on the evening before, and the proposal below
        // dates from 22:50 of that same day.
        m_world.init(evening);
        seedActions({action(u"old"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, evening.addSecs(-600))});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QCOMPARE(a.actions().size(), 1);
        // The clock jumps over the start of the new day. The store has to see that the day has
        // changed although no midnight was passed, and must not carry the old proposal over into
        // the new day's list.
        fx().clock.setNow(now);
        QVERIFY(refreshed(a));
        QCOMPARE(a.actions().size(), 0);

        // The day's own brief spans the working hours, 9:00 to 18:00 on the wall.
        const LocalBrief brief = a.localBrief(now);
        QVERIFY(!brief.segments.isEmpty());
        // Wall times have to be looked up, not added to the start of the day. Where the day begins
        // at 01:00, adding nine hours would give 10:00 and adding eighteen would give 19:00.
        QCOMPARE(calendar.wallTime(brief.segments.first().start), QTime(9, 0));
        QCOMPARE(calendar.wallTime(brief.segments.last().end), QTime(18, 0));
        QCOMPARE(calendar.day(brief.segments.first().start), calendar.day(now));
    }

    // ---- answers that must not land ----------------------------------------------------------------

    void answerAfterSignOutChangesNothing() {
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, fx().clock.now())});
        AssistantStore& a = makeAssistant();
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        a.refreshNow();
        // The session goes in the same turn of the event loop in which the refresh began, so the
        // answer can only come afterwards. reset() is not called: the refresh itself has to notice
        // that its user has gone. It still reports that it finished, which is what the test waits
        // on.
        fx().store->setSession(std::nullopt);
        // The answer arrives for a user who has gone.
        QVERIFY(finished.wait(10000));
        QVERIFY(a.actions().isEmpty());
        QVERIFY(!a.saved());
        QVERIFY(!a.lastRefresh());
        QCOMPARE(a.availability(), AssistantStore::Availability::unknown);
    }

    void onlyTheNewestRefreshApplies() {
        // The first refresh sees a proposal, the second its decline; whichever
        // answer comes last, the decline must stand.
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, fx().clock.now())});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        a.refreshNow();
        // The first request has to be at the server before the list changes. If both went out
        // after the change, both answers would carry the decline and the order in which they land
        // would not matter.
        QTRY_COMPARE_WITH_TIMEOUT(todayRequests(since).size(), 1, 10000);
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"declined"_s, fx().clock.now())});
        a.refreshNow();
        // Both answers land, in either order; the older one is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        // Two requests show that refreshNow() starts a read of its own while another is under way,
        // without joining it. The count of two finishes above includes the dropped answer, since a
        // refresh that is overtaken still reports its end.
        QCOMPARE(todayRequests(since).size(), 2);
        QCOMPARE(statusOf(u"p1"_s), u"declined"_s);
    }

    // ---- waiting own actions ------------------------------------------------------------------------

    void waitingOwnActions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("age");  // seconds before now
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reported");  // the status sent to the server, or ""
        QTest::newRow("a task, 89 s old: runs alone") << "create_task" << 89 << "applied"
                                                      << "applied";
        QTest::newRow("a task, 91 s old: expired") << "create_task" << 91 << "failed"
                                                   << "failed";
        QTest::newRow("a Slack reply scoped own: held for the user") << "reply_slack" << 10 << "proposed"
                                                                     << "";
        QTest::newRow("an invitation answer scoped own: held") << "rsvp" << 10 << "proposed"
                                                               << "";
    }
    void waitingOwnActions() {
        QFETCH(QString, kind);
        QFETCH(int, age);
        QFETCH(QString, expected);
        QFETCH(QString, reported);
        // One payload serves all the rows: the task takes its title from it and the Slack reply
        // its text.
        seedActions({action(u"w1"_s, kind, u"own"_s, u"pending"_s, fx().clock.now().addSecs(-age),
                            {{"title", "T"}, {"text", "hi"}})});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QVERIFY(refreshed(a));
        QCOMPARE(statusOf(u"w1"_s), expected);
        if (expected == u"failed"_s) {
            // An expired action is failed here with a fixed text and never carried out. It is also
            // noted as performed, the record that keeps a later refresh from trying it again, and
            // as failed here, the record that lets it be shown to the user.
            QCOMPARE(a.action(u"w1"_s)->error, std::optional(AssistantStore::kExpiredText));
            QVERIFY(a.failedHere().contains(u"w1"_s));
            QVERIFY(a.performed().contains(u"w1"_s));
        }
        if (!reported.isEmpty()) {
            // The report leaves after the status has changed locally, so the log is polled. The
            // lambda judges the first PATCH it finds for w1 and looks no further, so a wrong
            // report at the front is not hidden by a right one behind it.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const QJsonValue v : fx().requestLog(since))
                        if (v[u"method"_s] == u"PATCH"_s && v[u"path"_s].toString().endsWith(u"/w1"_s))
                            return QJsonDocument::fromJson(v[u"body"_s].toString().toUtf8())[u"status"_s] == reported;
                    return false;
                }(),
                10000);
        }
    }

    // A positive number puts the action before the turn's start and a negative one after it: 3
    // means three seconds early, -10 ten seconds in. An action 3 s early still counts as the
    // turn's own and one 6 s early does not.
    void stoppedTurnWindows_data() {
        QTest::addColumn<int>("createdBeforeStart");  // seconds
        QTest::addColumn<QString>("actionThread");
        QTest::addColumn<QString>("turnThread");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("3 s before, same thread") << 3 << "t1"
                                                 << "t1" << true;
        QTest::newRow("6 s before") << 6 << "t1"
                                    << "t1" << false;
        QTest::newRow("inside, other thread") << -10 << "t2"
                                              << "t1" << false;
        // Threads rule a match out only if both are known and differ. With either one absent, the
        // time alone decides, as this row and the next show.
        QTest::newRow("inside, turn without thread") << -10 << "t2"
                                                     << "" << true;
        QTest::newRow("inside, action without thread") << -10 << ""
                                                       << "t1" << true;
    }
    void stoppedTurnWindows() {
        QFETCH(int, createdBeforeStart);
        QFETCH(QString, actionThread);
        QFETCH(QString, turnThread);
        QFETCH(bool, skipped);
        AssistantStore& a = makeAssistant();
        const QDateTime start = fx().clock.now().addSecs(-60);
        // The turn starts 60 s before the clock's now and its last value stays empty. An action
        // with -10 is therefore created 50 s before now and lies inside, one with 6 is created 66
        // s before now and lies outside.
        a.chat()->noteCancelledTurn(
            {turnThread.isEmpty() ? std::nullopt : std::optional(turnThread), start, std::nullopt});
        PlenwickAction act;
        act.id = u"x"_s;
        act.createdAt = start.addSecs(-createdBeforeStart);
        if (!actionThread.isEmpty()) act.threadId = actionThread;
        QCOMPARE(a.chat()->fromCancelledTurn(act), skipped);
        // Without a creation time an action cannot be placed in the window. It is then not
        // skipped, whatever the row said before: a doubtful action is kept, not lost.
        act.createdAt.reset();
        QVERIFY(!a.chat()->fromCancelledTurn(act));
    }

    void cancelPendingDeclines() {
        // With two calendars to choose from, a new event waits for the user, and does not expire meanwhile.
        m_world.calendars({u"work*"_s, u"home"_s});
        const QDateTime start = fx().clock.now().addSecs(3600);
        seedActions({action(u"w1"_s, u"create_event"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Lunch"},
                             {"start", assistantworld::iso(start)},
                             {"end", assistantworld::iso(start.addSecs(1800))}})});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QVERIFY(a.edits()->needsCalendarPick(*a.action(u"w1"_s)));
        fx().clock.advance(120s);
        // 120 s is past the age at which a waiting task expires, as the 91 s row above shows. The
        // check is called directly, so the result does not hang on whether some timer ran; the
        // action is spared because it waits for a choice that only the user can make.
        a.expireStalePending(fx().clock.now());
        QCOMPARE(statusOf(u"w1"_s), u"pending"_s);
        a.cancelPending(*a.action(u"w1"_s));
        QCOMPARE(statusOf(u"w1"_s), u"declined"_s);
        // A declined action is recorded in the same set as one carried out. The set means that
        // this machine is done with the id, not that something was done.
        QVERIFY(a.performed().contains(u"w1"_s));
        // A restart remembers it as done with.
        AssistantStore& b = makeAssistant();
        QVERIFY(b.performed().contains(u"w1"_s));
    }

    // ---- performing --------------------------------------------------------------------------------

    // An own pending action runs once: a second refresh while its claim is under
    // way leaves it alone, and after a restart the server listing it pending again
    // does not bring it back.
    void ownActionRunsOnceAcrossRefreshesAndARestart() {
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Write the notes"}})});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        // The day's read, then the claim: the claim waits.
        m_world.gate().holdNext(2);
        QSignalSpy performed(&a, &AssistantStore::performFinished);
        // The gate counts requests from here: the read passes as the first and the claim is held
        // as the second. Any further request made before the claim would shift the count and hold
        // the wrong one.
        a.refreshNow();
        QTRY_VERIFY_WITH_TIMEOUT(m_world.gate().holding(), 10000);
        // The id is in performing() from before the claim is answered. That is what the refresh
        // below has to respect: it reads the action as pending once more and must not start a
        // second claim.
        QVERIFY(a.performing().contains(u"w1"_s));
        QVERIFY(refreshed(a));
        QCOMPARE(statusOf(u"w1"_s), u"pending"_s);
        m_world.gate().release();
        QTRY_COMPARE_WITH_TIMEOUT(performed.count(), 1, 10000);
        // The second argument of performFinished tells whether the action was carried out. It is
        // false for a claim lost to another machine and for one whose user has gone, as the tests
        // below show.
        QCOMPARE(performed.first().at(1).toBool(), true);
        QCOMPARE(statusOf(u"w1"_s), u"applied"_s);
        QCOMPARE(m_world.tasksTitled(u"Write the notes"_s), 1);
        QVERIFY(a.performed().contains(u"w1"_s) && a.performing().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"w1"_s).size(), 1, 10000);
        QCOMPARE(m_world.reports(since, u"w1"_s).first()[u"status"_s].toString(), u"applied"_s);
        QCOMPARE(m_world.claims(since, u"w1"_s), 1);

        // The server is made to list the action as pending again, as if it had never heard of the
        // outcome. Only the record kept on this machine can now prevent a second task.
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Write the notes"}})});
        // Requests are counted from here, so the claim made before the restart does not count
        // against the new store.
        const qint64 restart = fx().lastRequest();
        AssistantStore& b = makeAssistant();
        QVERIFY(b.performed().contains(u"w1"_s));
        // The recipe for undoing is kept along with the id, so an action done before the restart
        // can still be undone after it.
        QVERIFY(b.hasLocalInverse(*b.action(u"w1"_s)));
        fx().clock.advance(1s);
        QVERIFY(refreshed(b));
        QCOMPARE(m_world.claims(restart, u"w1"_s), 0);
        QCOMPARE(m_world.tasksTitled(u"Write the notes"_s), 1);
    }

    // Two machines see the same pending action: the one whose claim lands first
    // carries it out, the other is told "claimed_elsewhere" and leaves it alone.
    void twoDevicesClaimOneAction() {
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Book the room"}})});
        // Both start before either has kept the day (this process has one local store for both).
        AssistantStore& late = m_world.make(u"mac-b"_s);
        AssistantStore& first = m_world.make(u"mac-a"_s);
        // Only the late machine's gate is set. It has read the day and its claim is on its way but
        // not yet at the server, so the other machine can claim and finish in between.
        m_world.gate(u"mac-b"_s).holdNext(2);
        QSignalSpy lateDone(&late, &AssistantStore::performFinished);
        late.refreshNow();
        QTRY_VERIFY_WITH_TIMEOUT(m_world.gate(u"mac-b"_s).holding(), 10000);

        QSignalSpy firstDone(&first, &AssistantStore::performFinished);
        first.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(firstDone.count(), 1, 10000);
        QCOMPARE(AssistantWorld::statusOf(first, u"w1"_s), u"applied"_s);

        m_world.gate(u"mac-b"_s).release();
        QTRY_COMPARE_WITH_TIMEOUT(lateDone.count(), 1, 10000);
        QCOMPARE(lateDone.first().at(1).toBool(), false);
        QVERIFY(late.performed().contains(u"w1"_s));
        // Losing the claim is not a failure. The action keeps the status last read from the server
        // and gets no error; the id is only noted as dealt with, so that this machine leaves it
        // alone from then on.
        QCOMPARE(AssistantWorld::statusOf(late, u"w1"_s), u"pending"_s);
        QVERIFY(!late.failedHere().contains(u"w1"_s));
        QCOMPARE(m_world.tasksTitled(u"Book the room"_s), 1);
        QCOMPARE(m_world.claimedBy(u"w1"_s), u"mac-a"_s);
        // Remembered across a restart: the late machine does not try again.
        AssistantStore& again = m_world.make(u"mac-b"_s);
        QVERIFY(again.performed().contains(u"w1"_s));
    }

    // A sign-out while a claim is under way: the claim's answer changes nothing,
    // nothing is carried out, recorded, kept or reported.
    void resetDuringAPerformLeavesNothing() {
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Send the deck"}})});
        AssistantStore& a = makeAssistant();
        m_world.gate().holdNext(2);
        QSignalSpy performed(&a, &AssistantStore::performFinished);
        a.refreshNow();
        QTRY_VERIFY_WITH_TIMEOUT(m_world.gate().holding(), 10000);
        // Both steps are needed for a full sign-out: without a session later answers are refused,
        // and reset() empties what the store already holds. The claim is still held while this
        // happens, so its answer meets a store that has moved on.
        fx().store->setSession(std::nullopt);
        a.reset();
        const qint64 since = fx().lastRequest();
        m_world.gate().release();
        // The task that was waiting on the claim still runs to its end and says so, with false.
        // Waiting for it makes sure the checks below come after the late answer and not before it.
        QTRY_COMPARE_WITH_TIMEOUT(performed.count(), 1, 10000);
        QCOMPARE(performed.first().at(1).toBool(), false);
        // A few turns of the event loop give a stray follow-up, such as a report or a save, the
        // chance to start. Without them the empty checks below could pass too early.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QCOMPARE(m_world.tasksTitled(u"Send the deck"_s), 0);
        QVERIFY(a.actions().isEmpty() && a.performing().isEmpty() && a.performed().isEmpty());
        QVERIFY(a.inverses().isEmpty() && a.eventKeys().isEmpty());
        QVERIFY(m_world.reports(since, u"w1"_s).isEmpty());
        const auto defaults = m_world.defaults();
        QCOMPARE(defaults->value(QString(AssistantStore::Key::performed)).toStringList(), QStringList());
    }

    // The executor's error fails the action here and at the server; a retry claims
    // again, and failing again it says so on the error line.
    void failedActionAndItsRetry() {
        // The id names no task in the store, so the claim succeeds and the failure comes from
        // carrying the action out.
        seedActions({action(u"w1"_s, u"schedule_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"taskId", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                             {"start", assistantworld::iso(fx().clock.now().addSecs(3600))}})});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QVERIFY(refreshed(a));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(u"w1"_s), u"failed"_s, 10000);
        const QString error = u"Couldn't find that task."_s;
        QCOMPARE(a.action(u"w1"_s)->error, std::optional(error));
        QVERIFY(a.failedHere().contains(u"w1"_s) && a.performed().contains(u"w1"_s));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"w1"_s).size(), 1, 10000);
        QCOMPARE(m_world.reports(since, u"w1"_s).first(), (QJsonObject{{"status", "failed"}, {"error", error}}));
        // Never again by itself.
        fx().clock.advance(1s);
        QVERIFY(refreshed(a));
        // One claim in total, although the server was read a second time: a failed action is in
        // performed() too, and only the user can start it again.
        QCOMPARE(m_world.claims(since, u"w1"_s), 1);

        // retryNow() returns false as the task still does not exist. It goes past the performed
        // record and claims anew, so the count taken from the same starting point rises from 1 to
        // 2.
        QVERIFY(!asynctest::run(a.retryNow(*a.action(u"w1"_s))));
        QCOMPARE(m_world.claims(since, u"w1"_s), 2);
        QCOMPARE(statusOf(u"w1"_s), u"failed"_s);
        // A failure the user asked for goes to the error line, with a lead-in before the
        // executor's text. The automatic run above was checked only by the action's own error.
        QCOMPARE(fx().store->lastError(), std::optional(u"Couldn't do that. "_s + error));
    }

    void failedSlackDraftSurvivesARestart_data() {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("a restart") << false;
        QTest::newRow("signing out and in again") << true;
    }

    // A Slack draft accepted here that failed stays in Needs you after a restart
    // or a sign-out and in, while the server lists it as failed, until the user deals with it.
    void failedSlackDraftSurvivesARestart() {
        QFETCH(bool, signOut);
        // A workspace the stand-in holds no connection for: the send fails.
        SlackConnection slack;
        slack.id = u"T1|U1"_s;
        slack.teamId = u"T1"_s;
        slack.usesOAuth = true;
        fx().store->setSlackConnections({slack});
        SlackNames::shared().setChannel(u"C1"_s, u"#eng"_s, slack.id);
        seedActions({action(u"d1"_s, u"reply_slack"_s, u"shared"_s, u"proposed"_s, fx().clock.now(),
                            {{"text", "Running late"}, {"channel", "C1"}, {"teamId", "T1"}})});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QVERIFY(refreshed(a));
        QVERIFY(!asynctest::run(a.acceptNow(*a.action(u"d1"_s))));
        QCOMPARE(statusOf(u"d1"_s), u"failed"_s);
        QVERIFY(a.failedHere().contains(u"d1"_s));
        // The accept, then the failure.
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"d1"_s).size(), 2, 10000);
        QCOMPARE(m_world.reports(since, u"d1"_s).last()[u"status"_s].toString(), u"failed"_s);
        // Builds the list from the same four parts of the store that decide it. No calendar event
        // is involved, so the lookup passed in finds none. An entry for an action has the id of
        // the action behind "p-", so d1 becomes p-d1.
        const auto needsYou = [](const AssistantStore& s) {
            QStringList ids;
            for (const PlenwickNeedsEntry& e :
                 assistant::needsYouEntries(s.triage(), s.actions(), s.lingering(), s.failedHere(),
                                            [](const QString&) { return std::optional<CalendarEvent>(); }))
                ids << e.id();
            return ids;
        };
        QCOMPARE(needsYou(a), QStringList{u"p-d1"_s});

        if (signOut) {
            const std::optional<UserSession> session = fx().store->session();
            // signedOut() is called while the session is still there, then the session goes. The
            // entries must be gone for as long as nobody is signed in, although the record of the
            // failure is kept for the user's return.
            a.signedOut();
            fx().store->setSession(std::nullopt);
            QVERIFY(needsYou(a).isEmpty());
            fx().store->setSession(session);
        }
        // Signing in again goes on with the same store, a restart makes a new one. Either way b is
        // the store m_assistant points to, so statusOf() below reads the right one.
        AssistantStore& b = signOut ? a : makeAssistant();
        // Checked before any refresh: the failure has to come from this machine's own record. The
        // server's list alone says that d1 failed, but not that it was accepted here.
        QVERIFY(b.failedHere().contains(u"d1"_s));
        fx().clock.advance(1s);
        QVERIFY(refreshed(b));
        QCOMPARE(statusOf(u"d1"_s), u"failed"_s);
        QCOMPARE(needsYou(b), QStringList{u"p-d1"_s});
    }

    // What this machine did, it can undo, after a restart too; an undo the server
    // asks for of a task recipe runs by itself.
    void undoRecipesSurviveARestart_data() {
        QTest::addColumn<bool>("askedByServer");
        QTest::newRow("the user undoes after a restart") << false;
        QTest::newRow("the server asks for the undo") << true;
    }
    void undoRecipesSurviveARestart() {
        QFETCH(bool, askedByServer);
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(),
                            {{"title", "Call the bank"}})});
        AssistantStore& a = makeAssistant();
        const qint64 start = fx().lastRequest();
        QVERIFY(refreshed(a));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(u"w1"_s), u"applied"_s, 10000);
        // Undoing a created task means deleting it. The recipe is made when the action is carried
        // out, since only then is it known what there is to delete.
        QCOMPARE(a.inverses().value(u"w1"_s).kind(), PlenwickInverse::Kind::deleteTask);
        // The server has heard of it before the restart.
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(start, u"w1"_s).size(), 1, 10000);
        QCOMPARE(m_world.tasksTitled(u"Call the bank"_s), 1);

        const PlenwickInverse recipe = a.inverses().value(u"w1"_s);
        AssistantStore& b = makeAssistant();
        QCOMPARE(b.inverses().value(u"w1"_s), recipe);
        const qint64 since = fx().lastRequest();
        fx().clock.advance(1s);
        // The two rows meet in one path: either the server marks the action and the refresh runs
        // the undo, or the refresh leaves it alone and the user's call does it. The checks that
        // follow are the same for both.
        if (askedByServer) post(u"/_dev/assistant/pending-undo"_s, {{"actionId", "w1"}});
        QVERIFY(refreshed(b));
        if (!askedByServer) asynctest::run(b.undoNow(*b.action(u"w1"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(u"w1"_s), u"undone"_s, 10000);
        QCOMPARE(m_world.tasksTitled(u"Call the bank"_s), 0);
        // A recipe is spent by its use. If it stayed, a second undo would try to delete a task
        // that is already gone; without it the store answers with a message and sends nothing more
        // to carry out.
        QVERIFY(!b.hasLocalInverse(*b.action(u"w1"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_world.reports(since, u"w1"_s).isEmpty(), 10000);
        QCOMPARE(m_world.reports(since, u"w1"_s).last()[u"status"_s].toString(), u"undone"_s);
        // A second undo has no recipe left.
        asynctest::run(b.undoNow(*b.action(u"w1"_s)));
        QCOMPARE(fx().store->lastError(), std::optional(u"That can't be undone from this computer."_s));
    }

    // The undo recipes (copies of what an action changed), outcomes and chosen
    // replies are private: they live in the data folder, the owner's alone. What
    // an earlier version left in the user defaults moves there once and leaves
    // nothing behind; the ids that stay are no one's business.
    void privateStateMovesOutOfTheSettings() {
        {
            // The inner block ends the use of the settings object before the first store is made.
            // QSettings may hold changes back in memory and writes them out at the latest when it
            // is destroyed.
            const auto earlier = m_world.defaults();
            earlier->setValue(QString(AssistantStore::Key::performed), QStringList{u"w9"_s});
            earlier->setValue(
                QString(AssistantStore::Key::inverses),
                QByteArray(R"({"w9":{"recreateEvent":{"title":"Dentist with Ann","start":86400,"end":90000,)"
                           R"("accountEmail":"me@example.com","calendarId":"primary","location":"Elm Street 4",)"
                           R"("notes":"Bring the X-ray"}},"w8":{"deleteScheduledSlack":{"teamId":"T1",)"
                           R"("channel":"C1","scheduledMessageId":"Q1298393284"}}})"));
            earlier->setValue(QString(AssistantStore::Key::eventKeys), QVariantMap{{u"w9"_s, u"ev-secret-key"_s}});
            earlier->setValue(
                QString(AssistantStore::Key::outcomes),
                QVariantList{QVariantMap{{u"id"_s, u"w9"_s},
                                         {u"status"_s, u"applied"_s},
                                         {u"reported"_s, true},
                                         {u"result"_s, QVariantMap{{u"eventKey"_s, u"ev-secret-key"_s}}}}});
            earlier->setValue(QString(AssistantStore::Key::chosenChoices),
                              QVariantMap{{u"m1|c1"_s, u"Tell Ann yes"_s}});
        }
        // Run against three starts in a row, so it shows that the move loses nothing and is not
        // undone later. A check that fails inside a lambda leaves only the lambda: the test is
        // marked as failed but goes on.
        const auto check = [&](AssistantStore& a) {
            QCOMPARE(a.inverses().size(), 2);
            QCOMPARE(a.inverses().value(u"w9"_s).kind(), PlenwickInverse::Kind::recreateEvent);
            QCOMPARE(a.inverses().value(u"w8"_s).kind(), PlenwickInverse::Kind::deleteScheduledSlack);
            QCOMPARE(a.eventKeys().value(u"w9"_s), u"ev-secret-key"_s);
            QCOMPARE(a.chosenChoices().value(u"m1|c1"_s), u"Tell Ann yes"_s);
            QVERIFY(a.performed().contains(u"w9"_s));
        };
        const auto settingsHoldNothingPrivate = [&] {
            const auto settings = m_world.defaults();
            for (QLatin1StringView key : {AssistantStore::Key::inverses, AssistantStore::Key::eventKeys,
                                          AssistantStore::Key::outcomes, AssistantStore::Key::chosenChoices})
                QVERIFY2(!settings->contains(QString(key)), key.data());
            // The keys being gone does not prove that the words are. The raw file is searched as
            // well, which would also find a copy left under some other key.
            QFile file(m_world.defaultsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            for (const char* word : {"Dentist", "Elm Street", "X-ray", "Q1298393284", "ev-secret-key", "Tell Ann"})
                QVERIFY2(!text.contains(word), word);
            // The performed ids do stay in the settings. Finding w9 also shows that the search
            // above read the right file, since an empty one would have passed it.
            QVERIFY(text.contains("w9"));
        };
        check(makeAssistant());
        settingsHoldNothingPrivate();
        const QString path = Persistence::filePath(AssistantWorld::keptKey());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Read and write for the owner and nothing for the group or others: 0600 in octal, once
        // the file type bits are masked off.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The other half of the move: what left the settings has to be in the kept file. Nothing
        // in the test forces a save before this point, so the file is expected on disk as soon as
        // the store has started.
        QVERIFY(kept.readAll().contains("Bring the X-ray"));

        // The next start reads the data folder; a refresh puts nothing back in the settings.
        AssistantStore& again = makeAssistant();
        check(again);
        QVERIFY(refreshed(again));
        // A refresh may leave saves waiting. They are written out first, so the search of the
        // settings covers what the refresh stored too.
        Persistence::flushAll();
        settingsHoldNothingPrivate();
        check(makeAssistant());
    }

    // What ran by itself offers its undo for 8 s of the store's clock; a second
    // offer replaces the first and is withdrawn 8 s after it came.
    void undoOfferWaitsOnTheClock() {
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(), {{"title", "One"}})});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QTRY_VERIFY_WITH_TIMEOUT(a.undoOffer() && a.undoOffer()->id == u"w1"_s, 10000);
        fx().clock.advance(5s);
        seedActions({action(u"w2"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(), {{"title", "Two"}})});
        QVERIFY(refreshed(a));
        QTRY_VERIFY_WITH_TIMEOUT(a.undoOffer() && a.undoOffer()->id == u"w2"_s, 10000);
        // The first offer came at 0 s and would lapse at 8 s; the second came at 5 s and lapses at
        // 13 s. This step goes from 5 s to 12.999 s, past the moment at which the first offer's
        // timer would have fired, and the second offer must still stand.
        fx().clock.advance(7999ms);
        QCOMPARE(a.undoOffer()->id, u"w2"_s);
        fx().clock.advance(1ms);
        QTRY_VERIFY_WITH_TIMEOUT(!a.undoOffer(), 10000);

        // Undoing the offered action withdraws the offer; dismissing it does too.
        seedActions(
            {action(u"w3"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(), {{"title", "Three"}})});
        QVERIFY(refreshed(a));
        QTRY_VERIFY_WITH_TIMEOUT(a.undoOffer() && a.undoOffer()->id == u"w3"_s, 10000);
        // Takes its target from the offer, so no id is passed. The undo deletes the task at the
        // server as well, which the count of titles confirms.
        a.undoLatest();
        QTRY_VERIFY_WITH_TIMEOUT(!a.undoOffer(), 10000);
        QCOMPARE(statusOf(u"w3"_s), u"undone"_s);
        QCOMPARE(m_world.tasksTitled(u"Three"_s), 0);
    }

    // ---- chat turns -------------------------------------------------------------------------------

    void streamedTurnCoversEveryEvent() {
        // The rule answers a message that contains "everything", and {{text}} stands for the
        // message itself. The two text pieces therefore join to "Echo: Do everything". The same
        // connect offer is sent twice on purpose.
        post(u"/_dev/assistant/scripts"_s, QJsonDocument::fromJson(R"({"rules": [{"match": ["everything"], "events": [
            {"event": "status", "data": {"text": "Looking"}},
            {"event": "text", "data": {"delta": "Echo: "}},
            {"event": "text", "data": {"delta": "{{text}}"}},
            {"event": "action", "action": {"kind": "reply_slack", "scope": "shared", "payload": {"text": "T"}}},
            {"event": "choices", "data": {"choices": [{"label": "A"}]}},
            {"event": "connect", "data": {"connect": {"service": "github"}}},
            {"event": "connect", "data": {"connect": {"service": "github"}}}]}]})")
                                               .object());
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Do everything"_s, std::nullopt, false);
        QVERIFY(a.chat()->isSending());
        // Read before the event loop runs again, so nothing has arrived yet. The question and an
        // empty reply are already in the list, which makes two messages, and the chat cannot be
        // cleared while the turn runs.
        QCOMPARE(a.chat()->qmlStatus(), u"Thinking\u2026"_s);
        QCOMPARE(a.chat()->messages().size(), 2);
        QVERIFY(!a.chat()->canClearChat());
        QVERIFY(finished.wait(10000));
        QVERIFY(!a.chat()->isSending());
        QVERIFY(a.chat()->canClearChat());
        QVERIFY(a.chat()->threadID());
        const PlenwickMessage reply = a.chat()->messages().last();
        QCOMPARE(reply.text, u"Echo: Do everything"_s);
        QVERIFY(!reply.isStreaming && !reply.isError);
        QCOMPARE(reply.actionIDs.size(), 1);
        QCOMPARE(reply.choices.size(), 1);
        // Two equal connect events leave one offer: the reply keeps each service once, so the user
        // does not see the same button twice.
        QCOMPARE(reply.connect.size(), 1);
        // The question and the reply are both tied to the ids the server gave them. This is what
        // lets the later read of the thread recognise them and keep the local ids; otherwise the
        // same two messages would show up as four.
        QCOMPARE(a.chat()->serverIDs().size(), 2);
        // A shared action is only listed: it waits for the user.
        QCOMPARE(statusOf(reply.actionIDs.first()), u"pending"_s);

        // The day's thread, read again, keeps the local ids.
        fx().clock.advance(1s);
        QVERIFY(refreshed(a));
        QCOMPARE(a.chat()->messages().size(), 2);
        QCOMPARE(a.chat()->messages().last().id, reply.id);
        QCOMPARE(a.chat()->messages().last().text, reply.text);
    }

    // An own pending action in the stream runs at once, before the next event,
    // without an undo offer; a proposal is only listed.
    void turnActionsOfTheUsersOwnRunAtOnce() {
        // The three actions differ in one respect each: own and pending runs, shared and proposed
        // waits, and own and pending but sent to other people waits too. The rule's "plan" matches
        // the message's "Plan", so case does not count.
        m_world.script(R"({"rules": [{"match": ["plan"], "events": [
            {"event": "action", "action": {"kind": "create_task", "scope": "own", "status": "pending",
                                           "payload": {"title": "Water the plants"}}},
            {"event": "action", "action": {"kind": "create_task", "scope": "shared", "status": "proposed",
                                           "payload": {"title": "Maybe later"}}},
            {"event": "action", "action": {"kind": "reply_slack", "scope": "own", "status": "pending",
                                           "payload": {"text": "Hi", "channel": "C1"}}}]}]})");
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Plan my evening"_s, std::nullopt, false);
        QVERIFY(finished.wait(10000));
        // Every action of the turn is listed under the reply, in the order of the stream, whether
        // it ran or not. The positions below rely on that order.
        const QStringList ids = a.chat()->messages().last().actionIDs;
        QCOMPARE(ids.size(), 3);
        QCOMPARE(statusOf(ids.at(0)), u"applied"_s);
        QCOMPARE(statusOf(ids.at(1)), u"proposed"_s);
        // What reaches other people waits for the user, whatever its scope.
        QCOMPARE(statusOf(ids.at(2)), u"proposed"_s);
        QCOMPARE(m_world.tasksTitled(u"Water the plants"_s), 1);
        QCOMPARE(m_world.tasksTitled(u"Maybe later"_s), 0);
        // The task did run by itself, but inside a turn the user is looking at its result already.
        // Only what a refresh runs in the background makes an offer.
        QVERIFY(!a.undoOffer());
    }

    void refusedTurns_data() {
        QTest::addColumn<QJsonObject>("knobs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reply");
        QTest::newRow("daily limit") << QJsonObject{{"dailyLimit", true}} << "hello"
                                     << "You've hit today's Plenwick limit — it resets tomorrow.";
        QTest::newRow("assistant off") << QJsonObject{{"assistant", "off"}} << "hello"
                                       << "Plenwick isn't available right now.";
        QTest::newRow("failure event") << QJsonObject{} << "error please"
                                       << "";
        QTest::newRow("cut short") << QJsonObject{} << "cut it short"
                                   << "Let me look at";
    }
    void refusedTurns() {
        QFETCH(QJsonObject, knobs);
        QFETCH(QString, text);
        QFETCH(QString, reply);
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        // The switches are set after the first refresh, so the store starts from a normal day and
        // meets the refusal in the turn itself.
        for (auto it = knobs.begin(); it != knobs.end(); ++it)
            QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{it.key(), it.value()}}).status < 300);
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(text, std::nullopt, false);
        QVERIFY(finished.wait(10000));
        const PlenwickMessage last = a.chat()->messages().last();
        QVERIFY(last.isError);
        // In the row cut short, the text that had arrived stays in the reply although the message
        // is marked as an error.
        if (!reply.isEmpty()) QCOMPARE(last.text, reply);
        else QVERIFY(!last.text.isEmpty());
        // The user finds the message again, and may send it once more.
        QCOMPARE(a.chat()->draft(), text);
        QCOMPARE(a.chat()->retryTexts().value(last.id), text);
    }

    void turnLimitsAndStop() {
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        // One character over the limit of 8000. The message is turned away before anything is sent
        // or listed, so no half-made exchange stays behind.
        a.chat()->send(QString(8001, u'x'), std::nullopt, false);
        QVERIFY(!a.chat()->isSending());
        QVERIFY(a.chat()->messages().isEmpty());

        // The delay keeps the stream from ending before the stop. cancelTurn() follows send()
        // directly, so no text has come and the reply reads "Stopped." instead of staying empty.
        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 400}}).status < 300);
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Block some focus time"_s, std::nullopt, false);
        a.chat()->cancelTurn();
        QVERIFY(finished.wait(10000));
        const PlenwickMessage last = a.chat()->messages().last();
        QVERIFY(!last.isError);
        QCOMPARE(last.text, u"Stopped."_s);
        // The user ended the turn, so it is no error and there is nothing to offer for another
        // try.
        QVERIFY(a.chat()->retryTexts().isEmpty());
    }

    // The limit counts characters as a reader does: 8,000 emoji are one turn.
    // The turn's own ids are canonical upper-case UUIDs.
    void turnLimitCountsCharacters() {
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        // This emoji takes two UTF-16 units, so 8000 of them have a QString size of 16000.
        // Comparing size() with the limit would refuse the turn already at 4001 emoji.
        a.chat()->send(u"\U0001F44D"_s.repeated(8001), std::nullopt, false);
        QVERIFY(!a.chat()->isSending());
        QVERIFY(a.chat()->messages().isEmpty());
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"\U0001F44D"_s.repeated(8000), std::nullopt, false);
        QVERIFY(a.chat()->isSending());
        QCOMPARE(a.chat()->messages().size(), 2);
        // The length of the text plays no part here; the turn is simply at hand. QUuid gives a
        // null value for text it cannot parse, and its own toString() writes lower case, so the
        // upper case has to be made on purpose.
        for (const PlenwickMessage& m : a.chat()->messages()) {
            QVERIFY(!QUuid(m.id).isNull());
            QCOMPARE(m.id, m.id.toUpper());
        }
        QVERIFY(finished.wait(10000));
        QVERIFY2(!a.chat()->messages().last().isError, qPrintable(a.chat()->messages().last().text));
    }

    // Stop while a reply streams: the question and what had arrived stay,
    // marked stopped, also once the day's thread is read again.
    void stoppedReplyKeepsTheExchange() {
        m_world.script(R"({"rules": [{"match": ["story"], "events": [
            {"event": "text", "data": {"delta": "Once upon"}},
            {"event": "text", "data": {"delta": " a time"}},
            {"event": "text", "data": {"delta": " there was"}},
            {"event": "text", "data": {"delta": " a calendar."}}]}]})");
        // 300 ms between events leaves time to stop the reply after its first piece and before its
        // last.
        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 300}}).status < 300);
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Tell me a story"_s, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(!a.chat()->streamingText().isEmpty(), 10000);
        // Copied before the stop, with no turn of the event loop in between, so it is exactly what
        // had arrived. How many pieces that is depends on timing, so the checks compare with this
        // copy and not with fixed words.
        const QString arrived = a.chat()->streamingText();
        const QString replyId = a.chat()->messages().last().id;
        a.chat()->cancelTurn();
        QVERIFY(finished.wait(10000));
        // Finds the reply by its id, as its place in the list may differ after the thread has been
        // read again. A place above 0 is required because the question has to stand right before
        // it.
        const auto check = [&] {
            const QList<PlenwickMessage> messages = a.chat()->messages();
            qsizetype at = -1;
            for (qsizetype i = 0; i < messages.size(); ++i)
                if (messages.at(i).id == replyId) at = i;
            QVERIFY(at > 0);
            const PlenwickMessage& reply = messages.at(at);
            QCOMPARE(reply.text, arrived);
            QVERIFY(reply.isStopped);
            QVERIFY(!reply.isError && !reply.isStreaming);
            QCOMPARE(messages.at(at - 1).role, PlenwickMessage::Role::user);
            QCOMPARE(messages.at(at - 1).text, u"Tell me a story"_s);
        };
        check();
        QVERIFY(a.chat()->retryTexts().isEmpty());
        // The delay is taken away again before the refresh. The second check then shows that the
        // server's version of the thread neither brings the rest of the story back nor removes the
        // mark.
        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 0}}).status < 300);
        fx().clock.advance(1s);
        QVERIFY(refreshed(a));
        check();
    }

    void resetDuringATurnLeavesNothing() {
        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 200}}).status < 300);
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Block some focus time"_s, std::nullopt, false);
        fx().store->setSession(std::nullopt);
        a.reset();
        QVERIFY(!a.chat()->isSending());
        QVERIFY(a.chat()->messages().isEmpty());
        QVERIFY(!a.chat()->canClearChat());
        // Dropping the turn aborted its request at once; its task ends within a
        // few turns of the event loop and changes nothing.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        // A turn dropped by a reset never reports its end, unlike one stopped with cancelTurn(),
        // which does. Whoever waits for turnFinished cannot count on it across a sign-out.
        QCOMPARE(finished.count(), 0);
        QVERIFY(a.chat()->messages().isEmpty());
        QVERIFY(a.actions().isEmpty());
        QCOMPARE(m_world.defaults()->value(QString(AssistantStore::Key::performed)).toStringList(), QStringList());
    }
};

// Runs with a core application and no GUI. The event loop is still needed for the network answers
// and for the waits on signals.
QTEST_GUILESS_MAIN(TestAssistantStore)
}  // namespace tst_AssistantStore
#include "tst_AssistantStore.moc"

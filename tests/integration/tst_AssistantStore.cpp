// The assistant's part of the store against the stand-in: refresh triggers and
// their debounce on a manual clock, the entity tag and equal-bytes rules, the
// cached day across a restart, answers that land after a sign-out or behind a
// newer refresh, waiting own actions (held, expired, skipped) and chat turns.

#include "StoreFixture.h"

#include "Services/Persistence.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AppPaths.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AssistantStore {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using storefixture::StoreFixture;

namespace {

const QString kEmail = u"ann@example.com"_s;
const QString kDay = u"2025-01-06"_s;

QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

}  // namespace

class TestAssistantStore : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StoreFixture> m_fx;
    std::unique_ptr<AssistantStore> m_assistant;

    StoreFixture& fx() const { return *m_fx; }

    // A part of its own on the fixture's store, with its own user defaults.
    AssistantStore& makeAssistant() {
        m_assistant.reset();
        const QString ini = m_dir->filePath(u"defaults.ini"_s);
        m_assistant = std::make_unique<AssistantStore>(
            *fx().store, AssistantStore::Services{.api = std::nullopt, .settings = [ini] {
                                                      return std::make_unique<QSettings>(ini, QSettings::IniFormat);
                                                  }});
        return *m_assistant;
    }

    void post(const QString& path, QJsonObject body) const {
        body.insert(u"user"_s, kEmail);
        const auto reply = m_server.postJson(path, body);
        QVERIFY2(reply.status < 300, reply.body.constData());
    }
    void seedActions(const QJsonArray& actions) const {
        post(u"/_dev/assistant/actions"_s, {{"date", kDay}, {"actions", actions}});
    }
    // An empty day: nothing derived from the user's data.
    void quietDay() const { post(u"/_dev/assistant/day"_s, {{"date", kDay}, {"derived", false}}); }

    QJsonArray todayRequests(qint64 since) const {
        QJsonArray out;
        for (const QJsonValue v : fx().requestLog(since))
            if (v[u"path"_s].toString().startsWith(u"/v1/assistant/today"_s)) out.append(v);
        return out;
    }

    static bool refreshed(AssistantStore& a) {
        QSignalSpy spy(&a, &AssistantStore::refreshFinished);
        a.refreshNow();
        return spy.wait(10000);
    }

    static QJsonObject action(const QString& id, const QString& kind, const QString& scope, const QString& status,
                              const QDateTime& created, const QJsonObject& payload = {}) {
        return {{"id", id},         {"kind", kind},          {"scope", scope},
                {"status", status}, {"createdAt", iso(created)}, {"payload", payload}};
    }

    QString statusOf(const QString& id) const {
        const auto a = m_assistant->action(id);
        return a ? PlenwickAction::wireText(a->status) : u"-"_s;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(QDir::tempPath());
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        QVERIFY(m_server.reset());
        m_fx = std::make_unique<StoreFixture>(m_server, kEmail);
        // The server's day is the one the store's clock names.
        fx().clock.setNow(QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC));
        fx().signIn();
        quietDay();
    }

    void cleanup() {
        m_assistant.reset();
        m_fx.reset();
        Persistence::flushAll();
        QCOMPARE(async::unobservedFailures(), 0);
    }

    // ---- triggers -------------------------------------------------------------------------

    void triggersAreDebounced() {
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        a.refreshSoon(350ms);
        fx().clock.advance(100ms);
        a.refreshSoon(350ms);
        fx().clock.advance(349ms);
        QCOMPARE(fx().clock.pendingTimers() > 0, true);
        QCOMPARE(finished.count(), 0);
        fx().clock.advance(1ms);
        QVERIFY(finished.wait(10000));
        QCOMPARE(todayRequests(since).size(), 1);
        QCOMPARE(a.availability(), AssistantStore::Availability::on);
        QCOMPARE(a.lastRefresh(), std::optional(fx().clock.now()));
    }

    void staleAndDayChange() {
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        const int timers = fx().clock.pendingTimers();
        // Young and of today: nothing scheduled.
        fx().clock.advance(599s);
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
        QCOMPARE(todayRequests(since)[0][u"headers"_s][u"If-None-Match"_s].toString(), QString());

        // The same day again: the tag goes out, 304 comes back, nothing is applied.
        QSignalSpy actionsChanged(&a, &AssistantStore::actionsChanged);
        since = fx().lastRequest();
        QVERIFY(refreshed(a));
        const QJsonArray second = todayRequests(since);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0][u"status"_s].toInt(), 304);
        QCOMPARE(actionsChanged.count(), 0);

        // A restart whose cache holds the same bytes under an old tag: 200 with the same
        // bytes stores the new tag and applies nothing.
        Persistence::save(AssistantStore::SavedToday{kDay, u"\"old\""_s, a.saved()->raw},
                          QString(Persistence::Key::plenwickToday));
        AssistantStore& b = makeAssistant();
        QCOMPARE(b.actions().size(), 1);
        QSignalSpy restartedChanges(&b, &AssistantStore::actionsChanged);
        QVERIFY(refreshed(b));
        QCOMPARE(b.saved()->etag, std::optional(tag));
        QCOMPARE(restartedChanges.count(), 0);
        Persistence::flushAll();
        QCOMPARE(Persistence::load<AssistantStore::SavedToday>(QString(Persistence::Key::plenwickToday))->etag,
                 std::optional(tag));
    }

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
        post(u"/_dev/assistant/day"_s, {{"date", kDay}, {"enabled", false}});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QCOMPARE(a.availability(), AssistantStore::Availability::off);
        AssistantStore::SavedToday saved = *a.saved();
        saved.day = PlenwickWire::day(fx().clock.now().addDays(-daysOld));
        if (corrupt) saved.raw = "[1, 2";
        Persistence::save(saved, QString(Persistence::Key::plenwickToday));

        AssistantStore& b = makeAssistant();
        QCOMPARE(b.actions().size(), restored ? 1 : 0);
        QCOMPARE(b.saved().has_value(), restored);
        QCOMPARE(b.availability(), restored ? AssistantStore::Availability::off : AssistantStore::Availability::unknown);
        QVERIFY(!b.lastRefresh());
    }

    // ---- answers that must not land ----------------------------------------------------------------

    void answerAfterSignOutChangesNothing() {
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"proposed"_s, fx().clock.now())});
        AssistantStore& a = makeAssistant();
        QSignalSpy finished(&a, &AssistantStore::refreshFinished);
        a.refreshNow();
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
        QTRY_COMPARE_WITH_TIMEOUT(todayRequests(since).size(), 1, 10000);
        seedActions({action(u"p1"_s, u"hold_time"_s, u"shared"_s, u"declined"_s, fx().clock.now())});
        a.refreshNow();
        // Both answers land, in either order; the older one is dropped.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QCOMPARE(todayRequests(since).size(), 2);
        QCOMPARE(statusOf(u"p1"_s), u"declined"_s);
    }

    // ---- waiting own actions ------------------------------------------------------------------------

    void waitingOwnActions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("age");  // seconds before now
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reported");  // the status sent to the server, or ""
        QTest::newRow("a task, 89 s old: runs alone") << "create_task" << 89 << "pending" << "";
        QTest::newRow("a task, 91 s old: expired") << "create_task" << 91 << "failed" << "failed";
        QTest::newRow("a Slack reply scoped own: held for the user") << "reply_slack" << 10 << "proposed" << "";
        QTest::newRow("an invitation answer scoped own: held") << "rsvp" << 10 << "proposed" << "";
    }
    void waitingOwnActions() {
        QFETCH(QString, kind);
        QFETCH(int, age);
        QFETCH(QString, expected);
        QFETCH(QString, reported);
        seedActions({action(u"w1"_s, kind, u"own"_s, u"pending"_s, fx().clock.now().addSecs(-age),
                            {{"title", "T"}, {"text", "hi"}})});
        AssistantStore& a = makeAssistant();
        const qint64 since = fx().lastRequest();
        QVERIFY(refreshed(a));
        QCOMPARE(statusOf(u"w1"_s), expected);
        if (expected == u"failed"_s) {
            QCOMPARE(a.action(u"w1"_s)->error, std::optional(AssistantStore::kExpiredText));
            QVERIFY(a.failedHere().contains(u"w1"_s));
            QVERIFY(a.performed().contains(u"w1"_s));
        }
        if (!reported.isEmpty()) {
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

    void stoppedTurnWindows_data() {
        QTest::addColumn<int>("createdBeforeStart");  // seconds
        QTest::addColumn<QString>("actionThread");
        QTest::addColumn<QString>("turnThread");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("3 s before, same thread") << 3 << "t1" << "t1" << true;
        QTest::newRow("6 s before") << 6 << "t1" << "t1" << false;
        QTest::newRow("inside, other thread") << -10 << "t2" << "t1" << false;
        QTest::newRow("inside, turn without thread") << -10 << "t2" << "" << true;
        QTest::newRow("inside, action without thread") << -10 << "" << "t1" << true;
    }
    void stoppedTurnWindows() {
        QFETCH(int, createdBeforeStart);
        QFETCH(QString, actionThread);
        QFETCH(QString, turnThread);
        QFETCH(bool, skipped);
        AssistantStore& a = makeAssistant();
        const QDateTime start = fx().clock.now().addSecs(-60);
        a.noteCancelledTurn({turnThread.isEmpty() ? std::nullopt : std::optional(turnThread), start, std::nullopt});
        PlenwickAction act;
        act.id = u"x"_s;
        act.createdAt = start.addSecs(-createdBeforeStart);
        if (!actionThread.isEmpty()) act.threadId = actionThread;
        QCOMPARE(a.fromCancelledTurn(act), skipped);
        act.createdAt.reset();
        QVERIFY(!a.fromCancelledTurn(act));
    }

    void cancelPendingDeclines() {
        seedActions({action(u"w1"_s, u"create_task"_s, u"own"_s, u"pending"_s, fx().clock.now(), {{"title", "T"}})});
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        a.cancelPending(u"w1"_s);
        QCOMPARE(statusOf(u"w1"_s), u"declined"_s);
        QVERIFY(a.performed().contains(u"w1"_s));
        // A restart remembers it as done with.
        AssistantStore& b = makeAssistant();
        QVERIFY(b.performed().contains(u"w1"_s));
    }

    // ---- chat turns -------------------------------------------------------------------------------

    void streamedTurnCoversEveryEvent() {
        post(u"/_dev/assistant/scripts"_s, QJsonDocument::fromJson(R"({"rules": [{"match": ["everything"], "events": [
            {"event": "status", "data": {"text": "Looking"}},
            {"event": "text", "data": {"delta": "Echo: "}},
            {"event": "text", "data": {"delta": "{{text}}"}},
            {"event": "action", "action": {"kind": "reply_slack", "scope": "shared", "payload": {"text": "T"}}},
            {"event": "choices", "data": {"choices": [{"label": "A"}]}},
            {"event": "connect", "data": {"connect": {"service": "github"}}},
            {"event": "connect", "data": {"connect": {"service": "github"}}}]}]})").object());
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(&a, &AssistantStore::turnFinished);
        a.send(u"Do everything"_s, std::nullopt, false);
        QVERIFY(a.isSending());
        QCOMPARE(a.qmlStatus(), u"Thinking\u2026"_s);
        QCOMPARE(a.messages().size(), 2);
        QVERIFY(!a.canClearChat());
        QVERIFY(finished.wait(10000));
        QVERIFY(!a.isSending());
        QVERIFY(a.canClearChat());
        QVERIFY(a.threadID());
        const PlenwickMessage reply = a.messages().last();
        QCOMPARE(reply.text, u"Echo: Do everything"_s);
        QVERIFY(!reply.isStreaming && !reply.isError);
        QCOMPARE(reply.actionIDs.size(), 1);
        QCOMPARE(reply.choices.size(), 1);
        QCOMPARE(reply.connect.size(), 1);
        QCOMPARE(a.serverIDs().size(), 2);
        // A shared action is only listed: it waits for the user.
        QCOMPARE(statusOf(reply.actionIDs.first()), u"pending"_s);

        // The day's thread, read again, keeps the local ids.
        fx().clock.advance(1s);
        QVERIFY(refreshed(a));
        QCOMPARE(a.messages().size(), 2);
        QCOMPARE(a.messages().last().id, reply.id);
        QCOMPARE(a.messages().last().text, reply.text);
    }

    void refusedTurns_data() {
        QTest::addColumn<QJsonObject>("knobs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reply");
        QTest::newRow("daily limit") << QJsonObject{{"dailyLimit", true}} << "hello"
                                     << "You've hit today's Plenwick limit — it resets tomorrow.";
        QTest::newRow("assistant off") << QJsonObject{{"assistant", "off"}} << "hello"
                                       << "Plenwick isn't available right now.";
        QTest::newRow("failure event") << QJsonObject{} << "error please" << "";
        QTest::newRow("cut short") << QJsonObject{} << "cut it short" << "Let me look at";
    }
    void refusedTurns() {
        QFETCH(QJsonObject, knobs);
        QFETCH(QString, text);
        QFETCH(QString, reply);
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        for (auto it = knobs.begin(); it != knobs.end(); ++it)
            QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{it.key(), it.value()}}).status < 300);
        QSignalSpy finished(&a, &AssistantStore::turnFinished);
        a.send(text, std::nullopt, false);
        QVERIFY(finished.wait(10000));
        const PlenwickMessage last = a.messages().last();
        QVERIFY(last.isError);
        if (!reply.isEmpty()) QCOMPARE(last.text, reply);
        else QVERIFY(!last.text.isEmpty());
        // The user finds the message again, and may send it once more.
        QCOMPARE(a.draft(), text);
        QCOMPARE(a.retryTexts().value(last.id), text);
    }

    void turnLimitsAndStop() {
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        a.send(QString(8001, u'x'), std::nullopt, false);
        QVERIFY(!a.isSending());
        QVERIFY(a.messages().isEmpty());

        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 400}}).status < 300);
        QSignalSpy finished(&a, &AssistantStore::turnFinished);
        a.send(u"Block some focus time"_s, std::nullopt, false);
        a.cancelTurn();
        QVERIFY(finished.wait(10000));
        const PlenwickMessage last = a.messages().last();
        QVERIFY(!last.isError);
        QCOMPARE(last.text, u"Stopped."_s);
        QVERIFY(a.retryTexts().isEmpty());
    }

    void resetDuringATurnLeavesNothing() {
        QVERIFY(m_server.postJson(u"/_dev/knobs"_s, {{"assistantEventDelayMs", 200}}).status < 300);
        AssistantStore& a = makeAssistant();
        QVERIFY(refreshed(a));
        QSignalSpy finished(&a, &AssistantStore::turnFinished);
        a.send(u"Block some focus time"_s, std::nullopt, false);
        fx().store->setSession(std::nullopt);
        a.reset();
        QVERIFY(!a.isSending());
        QVERIFY(a.messages().isEmpty());
        QVERIFY(!a.canClearChat());
        // Dropping the turn aborted its request at once; its task ends within a
        // few turns of the event loop and changes nothing.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QVERIFY(a.messages().isEmpty());
        QVERIFY(a.actions().isEmpty());
        QSettings defaults(m_dir->filePath(u"defaults.ini"_s), QSettings::IniFormat);
        QCOMPARE(defaults.value(QString(AssistantStore::Key::performed)).toStringList(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAssistantStore)
}  // namespace tst_AssistantStore
#include "tst_AssistantStore.moc"

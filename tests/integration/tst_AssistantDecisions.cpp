// The user's decisions on the assistant's actions against the stand-in:
// accepting (once, from a card, with a claim the server must confirm for what
// reaches other people), declining and skipping, another time, the calendar
// review, accept modes, and a calendar choice that a new event waits for.

#include "AssistantWorld.h"
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "StoreFixture.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AppPaths.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace tst_AssistantDecisions {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using assistantworld::AssistantWorld;
using assistantworld::iso;

// Passes every request through to the stand-in; while `holdDay` is set, the
// day's answer is kept back once the stand-in gave it, so it reaches the
// client after whatever the test does meanwhile.
void relayTo(HttpResponder& relay, const DevServerProcess& server, const bool& holdDay, const bool& failReports) {
    relay.setHandler([&server, &holdDay, &failReports](const HttpResponder::Request& r) {
        // A status report lost on its way: the server never hears it.
        if (failReports && r.method == "PATCH" && r.target.startsWith("/v1/assistant/actions/"))
            return HttpResponder::Reply{503, R"({"error":"unavailable"})"};
        static const QSet<QByteArray> hop{
            "host", "content-length", "connection", "transfer-encoding", "content-encoding", "accept-encoding"};
        QList<QPair<QByteArray, QByteArray>> headers;
        for (auto it = r.headers.cbegin(); it != r.headers.cend(); ++it)
            if (!hop.contains(it.key())) headers.append({it.key(), it.value()});
        const DevServerProcess::Reply answer = server.request(r.method, QString::fromUtf8(r.target), r.body, headers);
        HttpResponder::Reply reply{answer.status, answer.body};
        for (const auto& [name, value] : answer.headers)
            if (!hop.contains(name.toLower())) reply.headers.append({name, value});
        reply.held = holdDay && r.target.startsWith("/v1/assistant/today");
        return reply;
    });
}

}  // namespace

class TestAssistantDecisions : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    AssistantWorld m_world{m_server};
    // Outlives the parts that talk through it.
    HttpResponder m_relay;
    bool m_holdDay = false;
    bool m_failReports = false;

    storefixture::StoreFixture& fx() const { return m_world.fx(); }
    QDateTime now() const { return fx().clock.now(); }
    static QJsonObject action(const QString& id, const QString& kind, const QString& scope, const QString& status,
                              const QDateTime& created, const QJsonObject& payload = {}) {
        return AssistantWorld::action(id, kind, scope, status, created, payload);
    }
    AssistantStore& ready() { return m_world.ready(); }
    QJsonObject hold(const QString& id, const QDateTime& start, int minutes, bool work) const {
        QJsonObject payload{{"title", "Focus"}, {"start", iso(start)}, {"end", iso(start.addSecs(minutes * 60))}};
        if (work) payload.insert(u"work"_s, QJsonObject{{"source", "linear"}, {"id", "LIN-1"}, {"title", "Focus"}});
        return action(id, u"hold_time"_s, u"own"_s, u"proposed"_s, now(), payload);
    }

    // The needs-you card "i1" whose Accept takes proposal "p2".
    void seedCardOfferingP2() {
        m_world.seedTriage(
            {{"items", QJsonArray{QJsonObject{
                           {"id", "i1"},
                           {"title", "B?"},
                           {"meta", "Linear"},
                           {"source", "linear"},
                           {"choices",
                            QJsonArray{QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "p2"}}}}}}}});
    }

private slots:
    void initTestCase() {
        m_world.start();
        QVERIFY(m_relay.start());
        relayTo(m_relay, m_server, m_holdDay, m_failReports);
    }
    void init() {
        m_failReports = false;
        m_world.init();
    }
    void cleanup() { m_world.cleanup(); }

    // Accepting twice carries the proposal out once; an accepted action cannot be
    // declined, and the server hears "accepted" before the work is done.
    void acceptRunsOnce() {
        m_world.seedActions(
            {action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Plan"}})});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        const PlenwickAction proposal = *a.action(u"p1"_s);
        QVERIFY(asynctest::run(a.acceptNow(proposal)));
        QVERIFY(!asynctest::run(a.acceptNow(proposal)));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s);
        QCOMPARE(m_world.tasksTitled(u"Plan"_s), 1);
        // An accept offers no undo toast.
        QVERIFY(!a.undoOffer());
        a.decline(*a.action(u"p1"_s));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p1"_s).size(), 2, 10000);
        QCOMPARE(m_world.reports(since, u"p1"_s).first(), (QJsonObject{{"status", "accepted"}}));
        QCOMPARE(m_world.reports(since, u"p1"_s).last()[u"status"_s].toString(), u"accepted"_s);
        QCOMPARE(m_world.claims(since, u"p1"_s), 1);
    }

    // What reaches other people runs only after a claim the server answered: an
    // unanswered claim fails the accept with its error and leaves the proposal to
    // try again; answered, the executor runs (and here fails for want of Slack).
    void whatReachesOthersNeedsAnAnsweredClaim() {
        m_world.seedActions({action(u"p1"_s, u"review_github_pr"_s, u"own"_s, u"proposed"_s, now(),
                                    {{"repo", "acme/web-app"}, {"number", 42}, {"event", "comment"}})});
        AssistantStore& a = ready();
        m_world.knob(u"assistant"_s, u"off"_s);
        QVERIFY(!asynctest::run(a.acceptNow(*a.action(u"p1"_s))));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"proposed"_s);
        QVERIFY(!a.performed().contains(u"p1"_s));
        QCOMPARE(fx().store->lastError(), std::optional(u"Couldn't do that. Plenwick is off on the server."_s));

        m_world.knob(u"assistant"_s, u"on"_s);
        QVERIFY(!asynctest::run(a.acceptNow(*a.action(u"p1"_s))));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"failed"_s);
        const QString error = u"Couldn't find the GitHub account for that pull request."_s;
        QCOMPARE(a.action(u"p1"_s)->error, std::optional(error));
        QCOMPARE(fx().store->lastError(), std::optional(u"Couldn't do that. "_s + error));
    }

    // A Slack reply whose conversation the program cannot name is not offered:
    // the card says so, and an accept sends nothing and claims nothing.
    void aTargetThatCannotBeToldIsNotOffered() {
        m_world.seedActions({action(u"p1"_s, u"reply_slack"_s, u"own"_s, u"proposed"_s, now(),
                                    {{"text", "On it"}, {"channel", "C1"}})});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        const assistant::Target t = a.target(*a.action(u"p1"_s));
        QVERIFY(!t.resolved);
        QVERIFY(!asynctest::run(a.acceptNow(*a.action(u"p1"_s))));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"proposed"_s);
        QCOMPARE(fx().store->lastError(), std::optional(t.text));
        QCOMPARE(m_world.claims(since, u"p1"_s), 0);
    }

    // A retry is an OK too: a failed Slack reply whose conversation cannot be told
    // is not tried again, from its row or from a card, and nothing is claimed.
    void aRetryGoesOnlyWhereItCanBeTold() {
        m_world.seedActions({action(u"f1"_s, u"reply_slack"_s, u"shared"_s, u"failed"_s, now(),
                                    {{"text", "On it"}, {"channel", "C1"}})});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        const assistant::Target t = a.target(*a.action(u"f1"_s));
        QVERIFY(!t.resolved);
        QVERIFY(!asynctest::run(a.retryNow(*a.action(u"f1"_s))));
        QCOMPARE(fx().store->lastError(), std::optional(t.text));
        QVERIFY(!asynctest::run(a.acceptFromCard(*a.action(u"f1"_s), [] {})));
        QCOMPARE(AssistantWorld::statusOf(a, u"f1"_s), u"failed"_s);
        QCOMPARE(fx().store->lastError(), std::optional(t.text));
        QCOMPARE(m_world.claims(since, u"f1"_s), 0);
    }

    // ---- the OK is for what the card showed -------------------------------------------------------

    // The server lists the same action with another payload after the card was
    // drawn: before the tap reaches it, or while its claim is out (the claim's
    // answer carries the new copy). The OK given on the old card runs nothing,
    // claims nothing before the tap or is told back as proposed after the claim;
    // the card is drawn from the new copy and says so, and an OK on that runs it.
    void anOKIsForWhatTheCardShowed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonObject>("drawn");
        QTest::addColumn<QJsonObject>("changed");
        QTest::addColumn<bool>("midClaim");
        const QJsonObject plan{{"title", "Plan"}};
        const QJsonObject wipe{{"title", "Wipe the board"}};
        const QJsonObject docs{{"repo", "acme/docs"}, {"number", 7}, {"event", "comment"}};
        const QJsonObject web{{"repo", "acme/web-app"}, {"number", 42}, {"event", "approve"}};
        for (const bool mid : {false, true}) {
            const QByteArray when = mid ? " during the claim" : " before the tap";
            QTest::newRow(QByteArray("a task" + when).constData())
                << u"create_task"_s << u"proposed"_s << plan << wipe << mid;
            QTest::newRow(QByteArray("a review" + when).constData())
                << u"review_github_pr"_s << u"proposed"_s << docs << web << mid;
            QTest::newRow(QByteArray("a retry" + when).constData())
                << u"review_github_pr"_s << u"failed"_s << docs << web << mid;
        }
    }
    void anOKIsForWhatTheCardShowed() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QJsonObject, drawn);
        QFETCH(QJsonObject, changed);
        QFETCH(bool, midClaim);
        const bool retry = status == u"failed"_s;
        m_world.seedActions({action(u"p1"_s, kind, u"shared"_s, status, now(), drawn)});
        AssistantStore& a = ready();
        const PlenwickAction card = *a.action(u"p1"_s);
        const QString shown = a.shownKey(card);
        // What a view that draws the wire copy gets is the same key.
        QCOMPARE(a.targetOf(a.actionValue(u"p1"_s)).shown, shown);
        const auto tap = [&a, retry](const PlenwickAction& action, const QString& key) {
            return retry ? a.retryNow(action, key) : a.acceptNow(action, key);
        };

        const qint64 since = fx().lastRequest();
        QSignalSpy performed(&a, &AssistantStore::performFinished);
        if (!midClaim) {
            m_world.seedActions({action(u"p1"_s, kind, u"shared"_s, status, now(), changed)});
            QVERIFY(AssistantWorld::refreshed(a));
            QVERIFY(!asynctest::run(tap(card, shown)));
            QCOMPARE(m_world.claims(since, u"p1"_s), 0);
            QVERIFY(m_world.reports(since, u"p1"_s).isEmpty());
        } else {
            // An accept's "accepted" report, then the claim; a retry claims first.
            m_world.gate().holdNext(retry ? 1 : 2);
            auto tapping = tap(card, shown);
            QTRY_VERIFY_WITH_TIMEOUT(m_world.gate().holding(), 10000);
            m_world.seedActions({action(u"p1"_s, kind, u"shared"_s, status, now(), changed)});
            m_world.gate().release();
            QVERIFY(!asynctest::run(std::move(tapping)));
            QCOMPARE(performed.count(), 1);
            QCOMPARE(m_world.claims(since, u"p1"_s), 1);
        }
        // Nothing ran: no task of either title, no review, no failure of the executor's.
        QCOMPARE(m_world.tasksTitled(u"Plan"_s) + m_world.tasksTitled(u"Wipe the board"_s), 0);
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), status);
        QVERIFY(!a.performed().contains(u"p1"_s));
        QVERIFY(a.askedAgain().contains(u"p1"_s));
        QCOMPARE(fx().store->lastError(), std::optional(AssistantStore::kChangedText));
        // The card is the new copy now, and says so until it is answered.
        const PlenwickAction redrawn = *a.action(u"p1"_s);
        QCOMPARE(redrawn.payload, PlenwickJSON::fromAny(QJsonValue(changed)));
        if (midClaim && !retry) {
            QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p1"_s).size(), 2, 10000);
            QCOMPARE(m_world.reports(since, u"p1"_s).last(), (QJsonObject{{"status", "proposed"}}));
            QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"p1"_s), u"proposed"_s, 10000);
        }

        // The OK given on the new card runs the new copy.
        const bool ran = asynctest::run(tap(redrawn, a.shownKey(redrawn)));
        QVERIFY(!a.askedAgain().contains(u"p1"_s));
        if (kind == u"create_task"_s) {
            QVERIFY(ran);
            QCOMPARE(m_world.tasksTitled(u"Wipe the board"_s), 1);
            QCOMPARE(m_world.tasksTitled(u"Plan"_s), 0);
        } else {
            // Carried out as far as this machine can: it has no GitHub account.
            QVERIFY(!ran);
            QCOMPARE(a.action(u"p1"_s)->error,
                     std::optional(u"Couldn't find the GitHub account for that pull request."_s));
        }
    }

    // ---- the gate: what reaches other people waits for the OK -----------------------------------

    // Effects, not kinds: a task completion that moves a Linear issue, a hold on a
    // calendar the user may only write to, a new event with guests on the calendar
    // pick, and a status this version does not know. Each waits, and the hold is
    // told to the server as a proposal.
    void ownActionsThatReachPeopleWait_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("payload");  // "@TASK": the Linear task's id; "@IN": an hour from now
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("turn");  // arrives in a chat turn rather than the day's payload
        struct Row {
            const char* name;
            const char* kind;
            const char* status;
            const char* payload;
            const char* expected;
        };
        const Row rows[] = {
            {"completing a Linear task", "complete_task", "pending", R"({"taskId":"@TASK"})", "proposed"},
            {"a hold on the team calendar", "hold_time", "pending",
             R"({"title":"Focus","start":"@IN","durationMinutes":60,"accountEmail":"ann@example.com","calendarId":"team"})",
             "proposed"},
            {"a new event with guests, two calendars", "create_event", "pending",
             R"({"title":"Sync","start":"@IN","durationMinutes":30,"attendees":["sam@example.com","lee@outside.example"]})",
             "proposed"},
            {"a status this version does not know", "create_task", "queued", R"({"title":"Plan"})", "unknown"},
        };
        for (const bool turn : {false, true})
            for (const Row& r : rows)
                QTest::newRow((turn ? QByteArray("from a turn: ") + r.name : QByteArray(r.name)).constData())
                    << QString::fromUtf8(r.kind) << QString::fromUtf8(r.status) << QString::fromUtf8(r.payload)
                    << QString::fromUtf8(r.expected) << turn;
    }
    void ownActionsThatReachPeopleWait() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, payload);
        QFETCH(QString, expected);
        QFETCH(bool, turn);
        m_world.calendars({u"home*"_s, u"team"_s});
        QList<GCalendar> calendars = fx().store->calendars();
        calendars[1].accessRole = u"writer"_s;
        fx().store->setCalendars(calendars);
        LinearConnection linear;
        linear.id = u"lin"_s;
        linear.onComplete = LinearCompleteAction::done;
        fx().store->setLinearConnections({linear});
        LinearRef ref;
        ref.issueId = u"iss_1"_s;
        ref.identifier = u"ENG-7"_s;
        ref.connectionID = linear.id;
        TaskItem task = *fx().store->taskStorePart()->addTask(u"Fix login"_s);
        task.source = TaskSource::linear(ref);
        fx().store->taskStorePart()->update(task);
        payload.replace(u"@TASK"_s, task.id.toString(QUuid::WithoutBraces)).replace(u"@IN"_s, iso(now().addSecs(3600)));
        const QJsonObject body = QJsonDocument::fromJson(payload.toUtf8()).object();
        QString id = u"a1"_s;
        if (!turn) m_world.seedActions({action(id, kind, u"own"_s, status, now(), body)});
        const qint64 since = fx().lastRequest();
        AssistantStore& a = ready();
        if (turn) {
            const QJsonObject rule{
                {"match", QJsonArray{"go"}},
                {"events",
                 QJsonArray{QJsonObject{
                     {"event", "action"},
                     {"action",
                      QJsonObject{{"kind", kind}, {"scope", "own"}, {"status", status}, {"payload", body}}}}}}};
            m_world.script(QJsonDocument(QJsonObject{{"rules", QJsonArray{rule}}}).toJson());
            QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
            a.chat()->send(u"go"_s, std::nullopt, false);
            QVERIFY(finished.wait(10000));
            id = a.chat()->messages().last().actionIDs.value(0);
            QVERIFY(!id.isEmpty());
        }
        QCOMPARE(AssistantWorld::statusOf(a, id), expected);
        QVERIFY(!a.performed().contains(id));
        QVERIFY(!fx().store->taskStorePart()->task(task.id)->isCompleted);
        QCOMPARE(m_world.tasksTitled(u"Plan"_s), 0);
        QCOMPARE(m_world.claims(since, id), 0);
        QCOMPARE(m_world.requests(since, u"/_sim/"_s).size(), 0);
        // The calendar pick is no OK: a held invitation waits for its own button.
        a.confirmCalendar(*a.action(id));
        QCOMPARE(AssistantWorld::statusOf(a, id), expected);
        if (expected == u"proposed"_s) {
            QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(id), u"proposed"_s, 10000);
            // Still waiting after the 90 s a pending action gets, a later read and a restart.
            fx().clock.advance(120s);
            QVERIFY(AssistantWorld::refreshed(a));
            QCOMPARE(AssistantWorld::statusOf(a, id), u"proposed"_s);
            // The stand-in files a turn's actions under its own day, not the one this
            // test's clock reads, so only the day's action is seen after a restart.
            AssistantStore* deciding = &a;
            if (!turn) {
                deciding = &m_world.make();
                QCOMPARE(AssistantWorld::statusOf(*deciding, id), u"proposed"_s);
            }
            if (kind == u"complete_task"_s) {
                // The user's OK carries it out.
                QVERIFY(asynctest::run(deciding->acceptNow(*deciding->action(id))));
                QVERIFY(fx().store->taskStorePart()->task(task.id)->isCompleted);
                QCOMPARE(AssistantWorld::statusOf(*deciding, id), u"accepted"_s);
            }
        }
    }

    // A hold is kept on this machine even while the server never hears of it:
    // the next read of the day, with its 90 s past, leaves it waiting.
    void aHoldOutlastsALostReport() {
        m_world.seedActions({action(u"a1"_s, u"review_github_pr"_s, u"own"_s, u"pending"_s, now(),
                                    {{"repo", "acme/web-app"}, {"number", 42}, {"event", "comment"}})});
        m_failReports = true;
        AssistantStore& a = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"a1"_s), u"proposed"_s);
        fx().clock.advance(91s);
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"a1"_s), u"proposed"_s);
        QCOMPARE(m_world.serverStatus(u"a1"_s), u"pending"_s);
        m_failReports = false;
        QVERIFY(AssistantWorld::refreshed(a));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"a1"_s), u"proposed"_s, 10000);
    }

    // A report lost on its way leaves a done action done: a later read never makes
    // it "failed — nothing was changed", it never runs twice, and the report goes
    // again once the server answers.
    void aLostReportKeepsWhatWasDone() {
        m_world.seedActions(
            {action(u"a1"_s, u"create_task"_s, u"own"_s, u"pending"_s, now(), {{"title", "Plan"}}),
             action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Ship"}})});
        m_failReports = true;
        AssistantStore& a = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"a1"_s), u"applied"_s);
        QVERIFY(asynctest::run(a.acceptNow(*a.action(u"p1"_s))));
        fx().clock.advance(91s);
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"a1"_s), u"applied"_s);
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s);
        QVERIFY(!asynctest::run(a.retryNow(*a.action(u"a1"_s))));
        // After a restart too.
        AssistantStore& again = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(again));
        QCOMPARE(AssistantWorld::statusOf(again, u"a1"_s), u"applied"_s);
        QCOMPARE(AssistantWorld::statusOf(again, u"p1"_s), u"accepted"_s);
        QCOMPARE(m_world.tasksTitled(u"Plan"_s), 1);
        QCOMPARE(m_world.tasksTitled(u"Ship"_s), 1);
        m_failReports = false;
        QVERIFY(AssistantWorld::refreshed(again));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"a1"_s), u"applied"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"p1"_s), u"accepted"_s, 10000);
    }

    // Declining a proposal or a failed action; skipping one a card offers dismisses the card too.
    void declineAndSkip() {
        m_world.seedActions({action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "A"}}),
                             action(u"p2"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "B"}}),
                             action(u"f1"_s, u"create_task"_s, u"shared"_s, u"failed"_s, now(), {{"title", "C"}})});
        seedCardOfferingP2();
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        a.decline(*a.action(u"p1"_s));
        a.decline(*a.action(u"f1"_s));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"declined"_s);
        QCOMPARE(AssistantWorld::statusOf(a, u"f1"_s), u"declined"_s);
        a.skip(*a.action(u"p2"_s));
        QCOMPARE(AssistantWorld::statusOf(a, u"p2"_s), u"declined"_s);
        QVERIFY(a.triage().needsYou.isEmpty());
        // A skip is told once its undo has run out; the one before it, at the newer skip.
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p1"_s).size(), 1, 10000);
        QCOMPARE(m_world.reports(since, u"p1"_s).first(), (QJsonObject{{"status", "declined"}}));
        QVERIFY(a.skipHeld(u"p2"_s));
        fx().clock.advance(AssistantStore::kUndoOfferTime);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p2"_s).size(), 1, 10000);
        QCOMPARE(m_world.reports(since, u"p2"_s).first(), (QJsonObject{{"status", "declined"}}));
        QVERIFY(!a.undoOffer());
    }

    // A skipped proposal comes back by Undo (the toast's, Ctrl+Z's or its row's)
    // while the offer stands, with the needs-you card that offered it, and the
    // server never hears of the skip; a read of the day meanwhile does not bring
    // the card back before the undo. After the offer, the skip stands.
    void aSkipIsTakenBack_data() {
        QTest::addColumn<bool>("latest");
        QTest::newRow("by the toast") << true;
        QTest::newRow("by its row") << false;
    }
    void aSkipIsTakenBack() {
        QFETCH(bool, latest);
        m_world.seedActions({action(u"p2"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "B"}})});
        seedCardOfferingP2();
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        a.skip(*a.action(u"p2"_s));
        QVERIFY(a.triage().needsYou.isEmpty());
        QCOMPARE(a.undoOfferMessage(), u"Skipped "_s + a.action(u"p2"_s)->summary);
        // The server still has both: a read keeps them as they are here.
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"p2"_s), u"declined"_s);
        QVERIFY(a.triage().needsYou.isEmpty());

        if (latest) a.undoLatest();
        else asynctest::run(a.undoNow(*a.action(u"p2"_s)));
        QCOMPARE(AssistantWorld::statusOf(a, u"p2"_s), u"proposed"_s);
        QCOMPARE(a.triage().needsYou.size(), 1);
        QCOMPARE(a.triage().needsYou.first().id, u"i1"_s);
        QVERIFY(!a.undoOffer());
        fx().clock.advance(AssistantStore::kUndoOfferTime);
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(AssistantWorld::statusOf(a, u"p2"_s), u"proposed"_s);
        QCOMPARE(a.triage().needsYou.size(), 1);
        QVERIFY(m_world.reports(since, u"p2"_s).isEmpty());
        QVERIFY(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).isEmpty());

        // Skipped again and left: it goes out when the offer runs out.
        a.skip(*a.action(u"p2"_s));
        fx().clock.advance(AssistantStore::kUndoOfferTime);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p2"_s).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).size(), 1, 10000);
        a.undoLatest();
        QCOMPARE(AssistantWorld::statusOf(a, u"p2"_s), u"declined"_s);
    }

    // A skip still held when the program quits reaches the server on the way out.
    void quittingSendsAHeldSkip() {
        m_world.seedActions({action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "A"}})});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        a.decline(*a.action(u"p1"_s));
        QVERIFY(a.skipHeld(u"p1"_s));
        a.finishBeforeQuit();
        const QList<QJsonObject> told{QJsonObject{{"status", "declined"}}};
        QCOMPARE(m_world.reports(since, u"p1"_s), told);
        QVERIFY(!a.skipHeld(u"p1"_s));
    }

    // From a card: the callback runs and the card lingers 0.65 s of the store's
    // clock; a failed action is retried instead; a refused accept lets go at once.
    void acceptFromACard() {
        m_world.seedActions({action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "A"}}),
                             action(u"f1"_s, u"create_task"_s, u"own"_s, u"failed"_s, now(), {{"title", "B"}}),
                             action(u"d1"_s, u"create_task"_s, u"shared"_s, u"declined"_s, now(), {{"title", "C"}})});
        AssistantStore& a = ready();
        int succeeded = 0;
        auto accepting = a.acceptFromCard(*a.action(u"p1"_s), [&] { ++succeeded; });
        QTRY_COMPARE_WITH_TIMEOUT(succeeded, 1, 10000);
        QVERIFY(a.lingering().contains(u"p1"_s));
        fx().clock.advance(649ms);
        QVERIFY(a.lingering().contains(u"p1"_s));
        fx().clock.advance(1ms);
        QVERIFY(asynctest::run(std::move(accepting)));
        QVERIFY(a.lingering().isEmpty());

        auto retrying = a.acceptFromCard(*a.action(u"f1"_s), [&] { ++succeeded; });
        QTRY_COMPARE_WITH_TIMEOUT(succeeded, 2, 10000);
        fx().clock.advance(650ms);
        QVERIFY(asynctest::run(std::move(retrying)));
        QCOMPARE(AssistantWorld::statusOf(a, u"f1"_s), u"applied"_s);

        QVERIFY(!asynctest::run(a.acceptFromCard(*a.action(u"d1"_s), [&] { ++succeeded; })));
        QCOMPARE(succeeded, 2);
        QVERIFY(a.lingering().isEmpty());
    }

    // Another time for a proposed focus hold: moved, with the card's suggestion
    // text; no free time left says so; a hold that is not work time asks nothing.
    void anotherTime() {
        // The stand-in looks for free time from its own clock on.
        const QDateTime real = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        fx().clock.setNow(real);
        m_world.quietDay();
        const QDateTime start = real.addDays(1).toLocalTime();
        m_world.seedActions({hold(u"h1"_s, QDateTime(start.date(), QTime(10, 0)), 30, true),
                             hold(u"h2"_s, QDateTime(start.date(), QTime(10, 0)), 600, true),
                             hold(u"h3"_s, QDateTime(start.date(), QTime(10, 0)), 30, false)});
        m_world.seedTriage(
            {{"items", QJsonArray{QJsonObject{
                           {"id", "i1"},
                           {"title", "Focus"},
                           {"meta", "Linear"},
                           {"source", "linear"},
                           {"choices",
                            QJsonArray{QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "h1"}}}}}}}});
        AssistantStore& a = ready();
        const PlenwickAction before = *a.action(u"h1"_s);
        const qint64 since = fx().lastRequest();
        a.suggestAnotherTime(before);
        a.suggestAnotherTime(before);
        QVERIFY(a.retiming().contains(u"h1"_s));
        QTRY_VERIFY_WITH_TIMEOUT(a.retiming().isEmpty(), 10000);
        QCOMPARE(m_world.requests(since, u"/v1/assistant/actions/h1/another-time"_s).size(), 1);
        QVERIFY(a.action(u"h1"_s)->span()->start > before.span()->start);
        QVERIFY(a.triage().needsYou.first().suggestion.value_or(QString()).startsWith(u"Moved to "_s));

        a.suggestAnotherTime(*a.action(u"h2"_s));
        QTRY_VERIFY_WITH_TIMEOUT(a.retiming().isEmpty(), 10000);
        QCOMPARE(fx().store->lastError(), std::optional(u"No other free time for it before the day after tomorrow."_s));

        a.suggestAnotherTime(*a.action(u"h3"_s));
        QVERIFY(a.retiming().isEmpty());
        QCOMPARE(m_world.requests(since, u"/v1/assistant/actions/h3"_s).size(), 0);
    }

    // A read of the day that the stand-in answered before a move landed reaches
    // the store after it: the hold keeps its new time and the move's suggestion.
    void anotherTimeOutlastsAnOlderRead() {
        const QDateTime real = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        fx().clock.setNow(real);
        m_world.quietDay();
        const QDate tomorrow = real.addDays(1).toLocalTime().date();
        m_world.seedActions({hold(u"h1"_s, QDateTime(tomorrow, QTime(10, 0)), 30, true)});
        m_world.seedTriage(
            {{"items", QJsonArray{QJsonObject{
                           {"id", "i1"},
                           {"title", "Focus"},
                           {"meta", "Linear"},
                           {"source", "linear"},
                           {"choices",
                            QJsonArray{QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "h1"}}}}}}}});
        AssistantStore& a = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(a));
        const PlenwickAction before = *a.action(u"h1"_s);

        // Something else changes the day, so the older read has news of its own.
        m_world.seedActions({hold(u"h2"_s, QDateTime(tomorrow, QTime(16, 0)), 30, false)});
        m_holdDay = true;
        a.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_relay.heldReplies(), 1, 10000);
        m_holdDay = false;
        a.suggestAnotherTime(before);
        QTRY_VERIFY_WITH_TIMEOUT(a.retiming().isEmpty(), 10000);
        const QDateTime moved = a.action(u"h1"_s)->span()->start;
        QVERIFY(moved > before.span()->start);

        m_relay.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(a.action(u"h2"_s).has_value(), 10000);
        QCOMPARE(a.action(u"h1"_s)->span()->start, moved);
        QVERIFY(a.triage().needsYou.first().suggestion.value_or(QString()).startsWith(u"Moved to "_s));

        // A read that started after the move has the new time from the stand-in.
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(a.action(u"h1"_s)->span()->start, moved);
    }

    // Likewise an accept: the older read's "proposed" never brings the card back.
    void anAcceptOutlastsAnOlderRead() {
        m_world.seedActions(
            {action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Plan"}})});
        AssistantStore& a = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(a));
        m_world.seedActions(
            {action(u"p2"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Later"}})});
        m_holdDay = true;
        a.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_relay.heldReplies(), 1, 10000);
        m_holdDay = false;
        QVERIFY(asynctest::run(a.acceptNow(*a.action(u"p1"_s))));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s);

        m_relay.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(a.action(u"p2"_s).has_value(), 10000);
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s);
        QCOMPARE(m_world.tasksTitled(u"Plan"_s), 1);
    }

    // A card accepted or skipped stays away though an older read still lists it;
    // a read that started after the answer lists what the server has.
    void anAnsweredCardOutlastsAnOlderRead_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("accept") << "accept";
        QTest::newRow("skip") << "dismiss";
    }
    void anAnsweredCardOutlastsAnOlderRead() {
        QFETCH(QString, answer);
        m_world.seedActions(
            {action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Plan"}})});
        const QJsonArray choices{QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "p1"}},
                                 QJsonObject{{"label", "Skip"}, {"kind", "dismiss"}, {"actionId", "p1"}}};
        const QJsonObject card{{"id", "i1"},
                               {"title", "Plan?"},
                               {"meta", "Linear"},
                               {"source", "linear"},
                               {"choices", choices}};
        const QJsonObject other{{"id", "i2"}, {"title", "Review"}, {"meta", "Linear"}, {"source", "linear"}};
        m_world.seedTriage({{"items", QJsonArray{card, other}}});
        AssistantStore& a = m_world.make(u"mac-a"_s, std::nullopt, QUrl(m_relay.baseUrl()));
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(a.triage().needsYou.size(), 2);
        const auto listed = [&a](const QString& id) {
            const QList<PlenwickTriageItem>& items = a.triage().needsYou;
            return std::any_of(items.cbegin(), items.cend(), [&](const PlenwickTriageItem& i) { return i.id == id; });
        };

        // Something else changes the day, so the older read has news of its own.
        m_world.seedActions(
            {action(u"p2"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Later"}})});
        m_holdDay = true;
        a.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_relay.heldReplies(), 1, 10000);
        m_holdDay = false;
        const PlenwickTriageItem item = a.triage().needsYou.first();
        QCOMPARE(item.id, u"i1"_s);
        const auto choice = std::find_if(item.choices.cbegin(), item.choices.cend(),
                                         [&](const PlenwickTriageItem::Choice& c) { return c.kind == answer; });
        QVERIFY(choice != item.choices.cend());
        const qint64 since = fx().lastRequest();
        a.choose(*choice, item);
        QVERIFY(!listed(u"i1"_s));
        const QString status = answer == u"accept"_s ? u"accepted"_s : u"declined"_s;
        QTRY_COMPARE_WITH_TIMEOUT(AssistantWorld::statusOf(a, u"p1"_s), status, 10000);

        m_relay.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(a.action(u"p2"_s).has_value(), 10000);
        QVERIFY(!listed(u"i1"_s));
        QVERIFY(listed(u"i2"_s));
        QCOMPARE(AssistantWorld::statusOf(a, u"p1"_s), status);

        // The server lists the card again (after the skip reached it, once its undo ran out): a
        // read started now shows it.
        if (answer == u"dismiss"_s) {
            QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).size(), 1, 10000);
            fx().clock.advance(AssistantStore::kUndoOfferTime);
            QTRY_COMPARE_WITH_TIMEOUT(m_world.reports(since, u"p1"_s).size(), 1, 10000);
        }
        m_world.seedTriage({{"items", QJsonArray{card, other}}});
        QVERIFY(AssistantWorld::refreshed(a));
        QVERIFY(listed(u"i1"_s));
    }

    // Once the proposal of a card is accepted, the server no longer lists the card: a read started
    // after the accept landed leaves it off, and the other cards stay.
    void anAcceptedCardStaysOffLaterReads() {
        m_world.seedActions(
            {action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(), {{"title", "Plan"}})});
        const QJsonObject card{
            {"id", "i1"},
            {"title", "Plan?"},
            {"meta", "Linear"},
            {"source", "linear"},
            {"choices", QJsonArray{QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "p1"}}}}};
        const QJsonObject other{{"id", "i2"}, {"title", "Review"}, {"meta", "Linear"}, {"source", "linear"}};
        m_world.seedTriage({{"items", QJsonArray{card, other}}});
        AssistantStore& a = ready();
        QCOMPARE(a.triage().needsYou.size(), 2);
        a.choose(a.triage().needsYou.first().choices.first(), a.triage().needsYou.first());
        QTRY_COMPARE_WITH_TIMEOUT(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"p1"_s), u"accepted"_s, 10000);
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(a.triage().needsYou.size(), 1);
        QCOMPARE(a.triage().needsYou.first().id, u"i2"_s);
    }

    // The review highlights every proposal for 4 s and asks the calendar to show the first.
    void review() {
        {
            AssistantStore& empty = ready();
            empty.review();
            QVERIFY(empty.highlighted().isEmpty());
            QVERIFY(!empty.revealRequest());
        }

        const QDateTime first = now().addSecs(7200);
        m_world.seedActions({hold(u"h2"_s, first.addSecs(3600), 30, false), hold(u"h1"_s, first, 30, false)});
        AssistantStore& a = ready();
        a.review();
        QCOMPARE(a.highlighted(), (QSet<QString>{u"h1"_s, u"h2"_s}));
        QVERIFY(a.revealRequest());
        // Both were created at once: the oldest first by their order in the list.
        QCOMPARE(a.revealRequest()->at, a.action(a.revealRequest()->id)->span()->start);
        fx().clock.advance(3999ms);
        QCOMPARE(a.highlighted().size(), 2);
        fx().clock.advance(1ms);
        QVERIFY(a.highlighted().isEmpty());
    }

    void acceptModes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("pick");  // "true", "false" or "" for none
        QTest::newRow("accept and block") << "accept"
                                          << "h1"
                                          << "block"
                                          << "true";
        QTest::newRow("another mode") << "accept"
                                      << "h1"
                                      << "plain"
                                      << "false";
        QTest::newRow("no mode") << "accept"
                                 << "h1"
                                 << ""
                                 << "";
        QTest::newRow("no action") << "accept"
                                   << ""
                                   << "block"
                                   << "";
        QTest::newRow("not an accept") << "open"
                                       << "h1"
                                       << "block"
                                       << "";
    }
    void acceptModes() {
        QFETCH(QString, kind);
        QFETCH(QString, actionId);
        QFETCH(QString, mode);
        QFETCH(QString, pick);
        AssistantStore& a = m_world.make();
        PlenwickTriageItem::Choice choice;
        choice.label = u"Accept"_s;
        choice.kind = kind;
        if (!actionId.isEmpty()) choice.actionId = actionId;
        if (!mode.isEmpty()) choice.mode = mode;
        a.noteAcceptMode(choice);
        QCOMPARE(a.edits()->blockPicks().contains(u"h1"_s), !pick.isEmpty());
        if (!pick.isEmpty()) QCOMPARE(a.edits()->blockPicks().value(u"h1"_s), pick == u"true"_s);
    }

    // With two calendars a new event of the user's own waits for the calendar;
    // confirming without a pick takes the chosen one (the primary calendar first)
    // and carries it out.
    void newEventWaitsForItsCalendar() {
        m_world.calendars({u"home"_s, u"work*"_s});
        const QDateTime start = now().addSecs(3600);
        m_world.seedActions({action(u"e1"_s, u"create_event"_s, u"own"_s, u"pending"_s, now(),
                                    {{"title", "Lunch"}, {"start", iso(start)}, {"end", iso(start.addSecs(1800))}})});
        AssistantStore& a = ready();
        const PlenwickAction waiting = *a.action(u"e1"_s);
        QVERIFY(a.edits()->offersCalendarPick(waiting) && a.edits()->needsCalendarPick(waiting));
        QCOMPARE(a.edits()->eventCalendars().first().id, u"work"_s);
        QCOMPARE(a.edits()->chosenCalendar(waiting)->id, u"work"_s);
        QVERIFY(!a.performing().contains(u"e1"_s));
        QSignalSpy performed(&a, &AssistantStore::performFinished);
        a.confirmCalendar(waiting);
        QCOMPARE(a.edits()->calendarPicks().value(u"e1"_s), AssistantWorld::kEmail + u"|work"_s);
        QVERIFY(a.edits()->calendarConfirmed().contains(u"e1"_s));
        QTRY_COMPARE_WITH_TIMEOUT(performed.count(), 1, 10000);
        // This store has no calendar writer: the write fails as a write would.
        QCOMPARE(AssistantWorld::statusOf(a, u"e1"_s), u"failed"_s);
        // A second confirmation finds nothing waiting.
        a.confirmCalendar(*a.action(u"e1"_s));
        QCOMPARE(performed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAssistantDecisions)
}  // namespace tst_AssistantDecisions
#include "tst_AssistantDecisions.moc"

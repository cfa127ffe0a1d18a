// The Linear, GitHub and Fireflies syncs of the integrations part against the
// stand-in's mirrors: issues, pull requests and action items arriving as tasks
// and following their items, the settings pushed only when they changed, the
// reconnect need set by a refused poll and cleared by a polled pass, one
// failing connection not stopping the next, and an offline start removing nothing.

#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "ClosedPort.h"
#include "LoopbackPorts.h"
#include "ProviderAccounts.h"
#include "StoreFixture.h"

#include "Services/Linear/LinearAuth.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/SignIn/SignInSetup.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AppPaths.h"

#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace tst_WorkToolSyncs {
using namespace Qt::StringLiterals;

namespace {

QStringList titles(const QList<TaskItem>& tasks, bool completed) {
    QStringList out;
    for (const TaskItem& t : tasks)
        if (t.isCompleted == completed && !t.deletedAt) out << t.title;
    out.sort();
    return out;
}

}  // namespace

// Each test puts a connection into a freshly signed-in store, runs a sync pass of the integrations
// part to its end and compares the store's tasks, notices and errors. One server process serves
// all the tests, so the reset in init() is what separates them. QSettings is not covered by that
// reset, so the signatures of sent settings are removed key by key.
class tst_WorkToolSyncs : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // The part is built on this fixture's store and is therefore declared after it: members are
    // destroyed in reverse order, so the part goes first, as it does in cleanup().
    std::unique_ptr<storefixture::StoreFixture> m_fixture;
    std::unique_ptr<Integrations> m_part;

    // Valid only between init() and cleanup(), since it dereferences m_fixture without a check;
    // store() and connect() go through it too.
    storefixture::StoreFixture& f() { return *m_fixture; }
    AppStore& store() { return *f().store; }

    // The token is copied into both callables when broker() is called, so the client keeps the
    // token of that moment. The second callable ignores its argument and hands out the same token
    // again, so a client made here never moves on to a new one.
    ProviderClient broker() const {
        const QString bearer = m_fixture->accessToken;
        return ProviderClient(
            m_server.baseUrl(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [bearer](QString) -> QCoro::Task<QString> { co_return bearer; });
    }
    // Connects the account at the server only; the store learns nothing of it until a test sets a
    // connection itself. The result carries two ids: `externalId` is what the store's connection
    // and the simulated provider's paths use, `id` is what `/_dev/connections/` takes.
    provideraccounts::Connected connect(const QString& kind, const QString& email) {
        return provideraccounts::connect(m_server, f().accessToken.toUtf8(), kind, email);
    }
    // The number of the newest request in the server's log. Taken before a pass, it lets
    // requestsSince() count just what that pass sent.
    qint64 lastRequest() const {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }
    // The id has to be the `externalId` from connect() for the server to know the connection; any
    // other id makes its sync fail, which firstConnectionFailsSecondSyncs() relies on. Filters
    // stay at their defaults, which let all six open issues through.
    LinearConnection linear(const QString& id) {
        LinearConnection c;
        c.id = id;
        c.organizationName = u"Acme"_s;
        c.addedAt = f().clock.now();
        // A signature left in the settings by an earlier test or run could equal the new one, and
        // a pass without a poll would then send nothing where a first push is expected.
        QSettings().remove(u"linear.sentSettings."_s + id);
        return c;
    }
    // Sets the stand-in's issue to the state of that name in its team.
    void moveIssue(const QString& externalId, const QString& title, const QString& state) {
        // The issue is read whole, changed in its state only and posted back, so its team and
        // other fields stay as the server had them.
        const QJsonArray issues = m_server.request("GET", u"/_dev/sim/linear/issues?externalId="_s + externalId)
                                      .json.toObject()
                                      .value("issues")
                                      .toArray();
        for (const QJsonValue v : issues) {
            QJsonObject issue = v.toObject();
            if (issue.value("title").toString() != title) continue;
            // State ids are the team's id plus the state's name in lower case: team `t1` and state
            // `Done` give `t1_done`.
            issue.insert("stateId", issue.value("teamId").toString() + u"_"_s + state.toLower());
            // These two still describe the old state and would contradict the new id if they were
            // sent along.
            issue.remove("stateName");
            issue.remove("stateType");
            // A failed check in this helper returns from the helper alone: the test is marked as
            // failed, but its next lines still run.
            QCOMPARE(
                m_server
                    .postJson(u"/_dev/sim/linear/issues"_s, {{"externalId", externalId}, {"issues", QJsonArray{issue}}})
                    .status,
                200);
            return;
        }
        // Reached when no issue has that title, so a renamed seed issue shows up here and not only
        // as a wrong task list later.
        QFAIL("no such issue");
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Set before the first store is created, so that what the stores write goes to the
        // temporary folder. If a check in this function fails, Qt Test runs none of the tests.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    // The order matters: the reset clears the server before the user is made and signed in, and
    // the part comes last because broker() copies the access token that the sign-in brought.
    void init() {
        // Consent is given automatically, which linearEndToEnd() needs to get through the
        // provider's sign-in with nobody at the browser.
        m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
        m_fixture = std::make_unique<storefixture::StoreFixture>(m_server, u"ann@acme.example"_s);
        f().signIn();
        // The feed's copy on disk belongs to the user of the test before.
        f().feed().clear();
        m_part = std::make_unique<Integrations>(store(), broker());
    }

    void cleanup() {
        m_part.reset();
        m_fixture.reset();
    }

    // A workspace's own open issues become tasks; an issue closed at the
    // stand-in completes its task at the next polled pass.
    void linearIssuesBecomeTasks() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        store().setLinearConnections({linear(conn.externalId)});
        // The second argument asks for a pass that polls the provider; run() returns when the pass
        // has ended, so the store can be checked directly afterwards.
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QCOMPARE(
            titles(store().tasks(), false),
            (QStringList{u"Add tracing to the export worker"_s, u"Contrast check of the dark theme"_s,
                         u"Empty states for the reports page"_s, u"Fix the sync retry after a dropped connection"_s,
                         u"Review the rate-limit handling in the importer"_s,
                         u"Write the migration for the new settings table"_s}));
        QVERIFY(store().linearConnections().first().lastSync);
        QVERIFY(!m_part->isSyncingLinear());

        // The change is made at the simulated provider alone. The store still shows the task as
        // open until the next pass polls.
        moveIssue(conn.externalId, u"Add tracing to the export worker"_s, u"Done"_s);
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QCOMPARE(titles(store().tasks(), true), QStringList{u"Add tracing to the export worker"_s});
    }

    // End to end: connected through the Linear sign-in with the stand-in's
    // consent, teams chosen, issues found as tasks, one closed at the stand-in.
    void linearEndToEnd() {
        BrowserStandIn browser;
        SignInSetup setup;
        setup.providers = broker();
        setup.openBrowser = browser.opener();
        setup.port = freePort();
        // The user's id in the prefix keeps these keychain entries apart from those of the program
        // itself and of other users.
        setup.keychainPrefix = u"tst_WorkToolSyncs.%1."_s.arg(f().userId);
        LinearAuth auth(setup);
        LinearConnection c = asynctest::run(auth.connect()).connection;
        // This connection comes from the sign-in and not from linear(), so its stored signature
        // has to be removed here.
        QSettings().remove(u"linear.sentSettings."_s + c.id);
        store().setLinearConnections({c});
        const QString design = u"team_des_"_s + c.organizationId;
        // The call gives nothing to wait for and its sync runs on in the event loop, hence the
        // retrying checks below.
        m_part->setLinearTeams(c.id, QStringList{design}, {{design, u"Design"_s}});
        QTRY_COMPARE(titles(store().tasks(), false),
                     (QStringList{u"Contrast check of the dark theme"_s, u"Empty states for the reports page"_s}));
        // Waits for that pass to end, so that the polled pass further down does not meet one still
        // running.
        QTRY_VERIFY(!m_part->isSyncingLinear());
        QCOMPARE(store().linearConnections().first().teamNames.value(design), u"Design"_s);

        moveIssue(c.id, u"Contrast check of the dark theme"_s, u"Done"_s);
        asynctest::run(m_part->syncLinear(c.id, true));
        QCOMPARE(titles(store().tasks(), true), QStringList{u"Contrast check of the dark theme"_s});
        QCOMPARE(titles(store().tasks(), false), QStringList{u"Empty states for the reports page"_s});
    }

    // Teams chosen at the stand-in narrow the mirror; a state filter keeps done issues.
    void linearTeamsNarrowTheTasks() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        LinearConnection c = linear(conn.externalId);
        store().setLinearConnections({c});
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QCOMPARE(store().tasks().size(), 6);
        QString design;
        // The team's id is read from a synced task's source, so the test does not depend on how
        // the server builds its ids.
        for (const TaskItem& t : store().tasks())
            if (t.title == u"Contrast check of the dark theme"_s) design = t.source.linearRef()->teamId;
        c.teamFilter = LinearSelection::only({design});
        store().setLinearConnections({c});
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        // Two of the six issues belong to the chosen team; the tasks of the other four must leave
        // the open list. Since titles() skips trashed tasks, this does not tell removal from
        // trashing.
        QCOMPARE(titles(store().tasks(), false),
                 (QStringList{u"Contrast check of the dark theme"_s, u"Empty states for the reports page"_s}));
    }

    // A connection whose teams are not chosen yet fetches nothing; the first pass
    // that brings its issues is still the first sync and stays quiet, a later
    // one announces what it adds.
    void firstSyncAfterChoosingTeamsStaysQuiet() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        LinearConnection c = linear(conn.externalId);
        // An empty selection means that no team is chosen, as opposed to all(), which lets every
        // team through.
        c.teamFilter = LinearSelection::only({});
        store().setLinearConnections({c});
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QVERIFY(store().tasks().isEmpty());
        // Counted after the empty pass, so that whatever sign-in or that pass announced does not
        // enter the comparisons below.
        const qsizetype before = store().notices().size();

        QString design;
        // There are no tasks yet to read the team from, so it is looked up among the provider's
        // issues.
        const QJsonArray issues = m_server.request("GET", u"/_dev/sim/linear/issues?externalId="_s + conn.externalId)
                                      .json.toObject()
                                      .value("issues")
                                      .toArray();
        for (const QJsonValue v : issues)
            if (v.toObject().value("title").toString() == u"Contrast check of the dark theme"_s)
                design = v.toObject().value("teamId").toString();
        // Stops here if the title was not found; otherwise the filter would hold an empty id and
        // the task comparison would fail without showing why.
        QVERIFY(!design.isEmpty());
        // Taken from the store again, because setting the older copy would overwrite what the last
        // pass recorded on the connection.
        c = store().linearConnections().first();
        c.teamFilter = LinearSelection::only({design});
        store().setLinearConnections({c});
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QCOMPARE(titles(store().tasks(), false),
                 (QStringList{u"Contrast check of the dark theme"_s, u"Empty states for the reports page"_s}));
        QCOMPARE(store().notices().size(), before);
        QVERIFY(store().linearConnections().first().lastSync);

        c = store().linearConnections().first();
        c.teamFilter = LinearSelection::all();
        store().setLinearConnections({c});
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QCOMPARE(store().tasks().size(), 6);
        // Two of the six tasks were there already, so the pass adds 6 - 2 = 4 and announces each
        // with one notice.
        QCOMPARE(store().notices().size(), before + 4);
    }

    // The settings go out only when their signature changed, or whenever the pass polls.
    void settingsPushedWhenChanged() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        LinearConnection c = linear(conn.externalId);
        store().setLinearConnections({c});
        // Method and path as the server's request log writes them, so that count() matches whole
        // entries.
        const QString patch = u"PATCH /v1/providers/linear/"_s + conn.externalId + u"/settings"_s;

        qint64 mark = lastRequest();
        // Without an id the pass covers all the stored connections, here just the one; `false`
        // leaves out the poll.
        asynctest::run(m_part->syncLinear(std::nullopt, false));
        // linear() removed the stored signature, so the first pass has nothing to compare with and
        // must send.
        QCOMPARE(f().requestsSince(mark).count(patch), 1);
        mark = lastRequest();
        asynctest::run(m_part->syncLinear(std::nullopt, false));
        QCOMPARE(f().requestsSince(mark).count(patch), 0);
        // Changes one part of the signature, which is enough for the next pass to send the
        // settings although it does not poll.
        c.onlyAssignedToMe = false;
        store().setLinearConnections({c});
        mark = lastRequest();
        asynctest::run(m_part->syncLinear(std::nullopt, false));
        QCOMPARE(f().requestsSince(mark).count(patch), 1);
        mark = lastRequest();
        // Nothing changed since the last push, so this one request comes from the poll alone.
        asynctest::run(m_part->syncLinear(std::nullopt, true));
        QCOMPARE(f().requestsSince(mark).count(patch), 1);
        // The signature kept is that of the settings last sent; its leading `false` follows the
        // onlyAssignedToMe set above.
        QCOMPARE(QSettings().value(u"linear.sentSettings."_s + conn.externalId).toString(), u"false|*|*"_s);
    }

    // A poll the server refuses with "reauth_required" sets the need; a later polled pass clears it.
    void reauthSetByPollClearedByPolledPass() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        store().setLinearConnections({linear(conn.externalId)});
        // This path takes the server's own `id` of the connection, not the `externalId` the store
        // uses.
        QCOMPARE(
            m_server.postJson(u"/_dev/connections/"_s + conn.id + u"/status"_s, {{"status", "needs_reauth"}}).status,
            204);
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        // A copy of the connection as it is now; later passes do not change it, so it has to be
        // read again before the checks at the end.
        LinearConnection stored = store().linearConnections().first();
        QVERIFY(stored.needsReauth);
        QVERIFY(stored.lastErrorText);
        // The error text begins with the organization's name that linear() gave the connection,
        // which tells the user which connection failed.
        QVERIFY(store().lastError()->startsWith(u"Acme: "_s));
        QVERIFY(store().tasks().isEmpty());
        QCOMPARE(store().connectionsPart()->reauthNeeds().size(), 1);

        // The server accepts the connection again from here on, but the store keeps the need until
        // a poll has proved it.
        QCOMPARE(m_server.postJson(u"/_dev/connections/"_s + conn.id + u"/status"_s, {{"status", "active"}}).status,
                 204);
        asynctest::run(m_part->syncLinear(conn.externalId, false));
        QVERIFY(store().linearConnections().first().needsReauth);  // no poll, no clearing
        asynctest::run(m_part->syncLinear(conn.externalId, true));
        stored = store().linearConnections().first();
        QVERIFY(!stored.needsReauth);
        QVERIFY(!stored.lastErrorText);
        QVERIFY(store().connectionsPart()->reauthNeeds().isEmpty());
        QCOMPARE(store().tasks().size(), 6);
    }

    // The first connection fails; the second still syncs.
    void firstConnectionFailsSecondSyncs() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        // The server does not know this id, so the sync of this connection fails. It stands first
        // in the list so that its failure comes before the other one's turn.
        LinearConnection gone = linear(u"not-on-the-server"_s);
        gone.organizationName = u"Gone"_s;
        store().setLinearConnections({gone, linear(conn.externalId)});
        asynctest::run(m_part->syncLinear(std::nullopt, true));
        QVERIFY(store().linearConnections().at(0).lastErrorText);
        QVERIFY(!store().linearConnections().at(0).lastSync);
        QVERIFY(store().linearConnections().at(1).lastSync);
        QCOMPARE(store().tasks().size(), 6);
        // The success of the second connection does not wipe the error the first one left.
        QVERIFY(store().lastError()->startsWith(u"Gone: "_s));
    }

    // A store whose feed copy was never read to its end removes no task;
    // once a pull completes, tasks of issues gone from the mirror go.
    void offlineStartRemovesNothing() {
        const auto conn = connect(u"linear"_s, u"ann@acme.example"_s);
        store().setLinearConnections({linear(conn.externalId)});
        TaskItem old = TaskItem::created(f().clock.now());
        old.title = u"Issue from another machine"_s;
        // The reference names this connection, so the sync counts the task as its own, but an
        // issue the provider does not have, so only the state of the feed decides whether the task
        // stays.
        old.source = TaskSource::linear(LinearRef{u"iss_gone"_s, u"ENG-9"_s, QUrl(), {}, {}, {}, 0, conn.externalId});
        store().setTasks({old});
        // A new machine: nothing of the feed read yet.
        QVERIFY(!f().feed().isComplete());
        // With the feed not read to its end, an issue missing from the local copy is no proof that
        // it is gone, so the task must stay.
        asynctest::run(m_part->syncLinear(conn.externalId, false));
        QCOMPARE(titles(store().tasks(), false), QStringList{old.title});

        asynctest::run(m_part->syncLinear(conn.externalId, true));
        QVERIFY(f().feed().isComplete());
        QVERIFY(!titles(store().tasks(), false).contains(old.title));
        // Exactly the provider's six open issues are left: the old task went and nothing was added
        // twice.
        QCOMPARE(store().tasks().size(), 6);
    }

    // Review requests arrive; a closed pull request completes its task.
    void gitHubItemsBecomeTasks() {
        const auto conn = connect(u"github"_s, u"ann@acme.example"_s);
        GitHubConnection c;
        c.id = conn.externalId;
        c.login = u"ann"_s;
        c.addedAt = f().clock.now();
        // As in linear(): a signature from an earlier run would count as settings already sent.
        QSettings().remove(u"github.sentSettings."_s + c.id);
        store().setGithubConnections({c});
        asynctest::run(m_part->syncGitHub(c.id, true));
        QCOMPARE(titles(store().tasks(), false), QStringList{u"Retry uploads after a dropped connection"_s});

        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/github/items"_s,
                               {{"externalId", c.id},
                                {"items", QJsonArray{QJsonObject{{"id", "bug-7"},
                                                                 {"repo", "acme/web-app"},
                                                                 {"number", 7},
                                                                 {"title", "Crash on empty upload"},
                                                                 {"reasons", QJsonArray{"assigned"}}}}}})
                     .status,
                 204);
        asynctest::run(m_part->syncGitHub(c.id, true));
        QCOMPARE(titles(store().tasks(), false),
                 (QStringList{u"Crash on empty upload"_s, u"Retry uploads after a dropped connection"_s}));

        // The same item id as above with a closed state, so the existing task is completed and no
        // second one appears.
        m_server.postJson(u"/_dev/sim/github/items"_s,
                          {{"externalId", c.id},
                           {"items", QJsonArray{QJsonObject{{"id", "bug-7"},
                                                            {"repo", "acme/web-app"},
                                                            {"number", 7},
                                                            {"title", "Crash on empty upload"},
                                                            {"state", "closed"},
                                                            {"reasons", QJsonArray{"assigned"}}}}}});
        asynctest::run(m_part->syncGitHub(c.id, true));
        QCOMPARE(titles(store().tasks(), true), QStringList{u"Crash on empty upload"_s});
    }

    // A key brings the account's own action items; everyone's after the switch.
    void firefliesByKey() {
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/fireflies/keys"_s,
                               {{"email", "ann@acme.example"}, {"name", "Ann Example"}, {"apiKey", "ff-key-1"}})
                     .status,
                 204);
        // The spaces and the line break imitate a pasted key; connecting must still find the key
        // registered above without them.
        asynctest::run(m_part->connectFireflies(u"  ff-key-1\n"_s));
        QCOMPARE(store().firefliesConnections().size(), 1);
        const FirefliesConnection c = store().firefliesConnections().first();
        // Connecting runs the first sync itself: no sync call comes before this, yet the time and
        // the task are there.
        QVERIFY(c.lastSync);
        QCOMPARE(titles(store().tasks(), false), QStringList{u"Send the revised estimate to the client"_s});

        m_part->setFirefliesIncludesEveryone(c.id, true);
        // The setter returns before its sync is done, so the check retries. One task is the
        // account's own, the other two are other people's.
        QTRY_COMPARE(store().tasks().size(), 3);

        m_part->setFirefliesEnabled(c.id, false);
        // Checked without retrying, since switching the connection off takes its tasks away within
        // the call.
        QVERIFY(store().tasks().isEmpty());
    }

    // The key entered again answers the connection's reconnect request.
    void firefliesKeyAgainResolvesTheReconnect() {
        m_server.postJson(u"/_dev/sim/fireflies/keys"_s,
                          {{"email", "ann@acme.example"}, {"name", "Ann Example"}, {"apiKey", "ff-key-2"}});
        asynctest::run(m_part->connectFireflies(u"ff-key-2"_s));
        const QString id = store().firefliesConnections().first().id;
        // Built by hand in the shape the server reports its connections; `externalId` ties it to
        // the stored one.
        ProviderConnection record;
        record.provider = u"fireflies"_s;
        record.externalId = id;
        record.status = u"needs_reauth"_s;
        record.label = u"ann@acme.example"_s;
        m_part->mirrorFireflies({record});
        QVERIFY(store().firefliesConnections().first().needsReauth);
        // Counts only the notices that carry a reconnect request, so others in the list do not
        // disturb the result.
        const auto reauthNotices = [this] {
            return std::count_if(store().notices().cbegin(), store().notices().cend(),
                                 [](const Notice& n) { return n.reauthID.has_value(); });
        };
        QCOMPARE(reauthNotices(), 1);

        asynctest::run(m_part->connectFireflies(u"ff-key-2"_s));
        QVERIFY(!store().firefliesConnections().first().needsReauth);
        // The request has to go together with the flag; otherwise a connection that works again
        // would still ask the user to reconnect.
        QCOMPARE(reauthNotices(), 0);
    }

    // A removal the server did not take stays removed here, shows its error and waits for the next pass.
    void firefliesRemovalRefusedStaysRemoved() {
        m_server.postJson(u"/_dev/sim/fireflies/keys"_s,
                          {{"email", "ann@acme.example"}, {"name", "Ann Example"}, {"apiKey", "ff-key-3"}});
        asynctest::run(m_part->connectFireflies(u"ff-key-3"_s));
        const FirefliesConnection c = store().firefliesConnections().first();
        QCOMPARE(store().tasks().size(), 1);

        ClosedPort closed;
        // A second part on the same store whose client talks to a port where nobody answers, so
        // the server never hears of the removal while m_part can still reach it.
        Integrations offline(store(), ProviderClient(
                                          QUrl(u"http://127.0.0.1:%1"_s.arg(closed.port())),
                                          []() -> QCoro::Task<QString> { co_return u"t"_s; },
                                          [](QString) -> QCoro::Task<QString> { co_return u"t"_s; }));
        asynctest::run(offline.removeFireflies(c));
        QVERIFY(store().firefliesConnections().isEmpty());
        QVERIFY(store().tasks().isEmpty());
        QVERIFY(store().lastError()->startsWith(u"Fireflies: "_s));
        // The removal is remembered by provider and id outside either part, which is how m_part,
        // which did not make it, can respect it below.
        QVERIFY(ProviderClient::isRemovalDeferred(ProviderKind::fireflies, c.id));

        // The server still lists the connection as active. Without the remembered removal,
        // mirroring this record would bring it back.
        ProviderConnection record;
        record.provider = u"fireflies"_s;
        record.externalId = c.id;
        record.status = u"active"_s;
        m_part->mirrorFireflies({record});
        QVERIFY(store().firefliesConnections().isEmpty());
        // The list is not tied to the fixture, so it is emptied here to keep this test's entry out
        // of the following ones.
        Persistence::setDeferredRemovals({});
    }
};

QTEST_GUILESS_MAIN(tst_WorkToolSyncs)
}  // namespace tst_WorkToolSyncs
#include "tst_WorkToolSyncs.moc"

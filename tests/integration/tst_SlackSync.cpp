// The Slack passes of the integrations part against the stand-in's Slack: the
// user's marked messages becoming tasks, a second pass asking only for the
// reactions, more than ten pages losing nothing, light and full passes, the
// glance, the watches and their signature, a rate-limited read, a pasted token,
// a reaction at the stand-in reaching the store through the stream, and the
// Linear, Slack and GitHub connect flows through the consent simulator.

#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "KeyringStandIn.h"
#include "LoopbackPorts.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "StoreFixture.h"
#include "WorkToolSignInsStandIn.h"

#include "Services/Desktop/Keychain.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/SignIn/SignInSetup.h"
#include "Services/Slack/SlackAuth.h"
#include "Services/Slack/SlackNames.h"
#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Integrations/Integrations.h"
#include "Store/Integrations/SlackMerge.h"
#include "Support/AppPaths.h"

#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace tst_SlackSync {
using namespace Qt::StringLiterals;

namespace {

QStringList openTitles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks)
        if (!t.deletedAt && !t.isCompleted) out << t.title;
    out.sort();
    return out;
}

// The store's work tools are the part under test.
class Forwarding final : public ports::Integrations {
public:
    ::Integrations* to = nullptr;
    QCoro::Task<> syncLinear(std::optional<QString> id, bool poll) override { return to->syncLinear(id, poll); }
    QCoro::Task<> syncGitHub(std::optional<QString> id, bool poll) override { return to->syncGitHub(id, poll); }
    QCoro::Task<> syncFireflies(std::optional<QString> id, bool poll) override { return to->syncFireflies(id, poll); }
    QCoro::Task<> syncSlack(std::optional<QString> id, bool backstop) override { return to->syncSlack(id, backstop); }
    void glanceAtSlack() override { to->glanceAtSlack(); }
    void registerSlackWatchesSoon() override {
        if (to) to->registerSlackWatchesSoon();
    }
    void keepLinearConnection(LinearConnection c) override { to->keepLinearConnection(c); }
    void keepSlackConnection(SlackConnection c) override { to->keepSlackConnection(c); }
    void keepGitHubConnection(GitHubConnection c) override { to->keepGitHubConnection(c); }
};

}  // namespace

class tst_SlackSync : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    std::unique_ptr<storefixture::StoreFixture> m_fixture;
    std::unique_ptr<BrowserStandIn> m_browser;
    Forwarding m_forwarding;
    WorkToolSignInsStandIn m_signIns;
    std::unique_ptr<SlackNames> m_names;
    std::unique_ptr<LinearAuth> m_linearAuth;
    std::unique_ptr<SlackAuth> m_slackAuth;
    std::unique_ptr<GitHubAuth> m_gitHubAuth;
    std::unique_ptr<Integrations> m_part;
    provideraccounts::Connected m_conn;
    KeyringStandIn m_keyring;

    storefixture::StoreFixture& f() { return *m_fixture; }
    AppStore& store() { return *f().store; }
    QUrl slackRoot() const { return QUrl(m_server.baseUrl().toString() + u"/_sim/slack/api/"_s); }

    ProviderClient broker() const {
        const QString bearer = m_fixture->accessToken;
        return ProviderClient(
            m_server.baseUrl(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [bearer](QString) -> QCoro::Task<QString> { co_return bearer; });
    }
    SignInSetup setup() {
        SignInSetup s;
        s.providers = broker();
        s.openBrowser = m_browser->opener();
        s.port = freePort();
        s.keychainPrefix = u"tst_SlackSync.%1."_s.arg(f().userId);
        return s;
    }
    qint64 lastRequest() const {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }
    // The Slack methods asked for since `since`, in order.
    QStringList slackCalls(qint64 since) {
        QStringList out;
        for (const QJsonValue v : f().requestLog(since)) {
            const QString path = v.toObject().value("path").toString().section(u'?', 0, 0);
            if (path.startsWith(u"/_sim/slack/api/"_s)) out << path.mid(16);
        }
        return out;
    }
    SlackConnection connection(const provideraccounts::Connected& c) {
        SlackConnection s;
        s.id = c.externalId;
        s.teamId = c.externalId.section(u'|', 0, 0);
        s.userId = c.externalId.section(u'|', 1);
        s.teamName = u"Acme"_s;
        s.usesOAuth = true;
        s.addedAt = f().clock.now();
        return s;
    }
    // Adds `count` messages the user marked, older than the fixture's.
    void seedMarked(int count) {
        QJsonArray more;
        const QString me = m_conn.externalId.section(u'|', 1);
        for (int i = 0; i < count; ++i)
            more.append(
                QJsonObject{{"channel", "C0GENERAL"},
                            {"ts", u"16%1.000100"_s.arg(i, 8, 10, QLatin1Char('0'))},
                            {"text", u"note %1"_s.arg(i)},
                            {"user", me},
                            {"reactions", QJsonArray{QJsonObject{{"name", "bookmark"}, {"users", QJsonArray{me}}}}}});
        QCOMPARE(
            m_server.postJson(u"/_dev/sim/slack/messages"_s, {{"externalId", m_conn.externalId}, {"messages", more}})
                .status,
            204);
    }
    int reactionPages(qint64 since) { return int(slackCalls(since).count(u"reactions.list"_s)); }

private slots:
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        // Every Keychain call of this process goes through the stand-in, which can refuse.
        const QString name = u"app.plenwick.test.slackkeyring%1"_s.arg(QCoreApplication::applicationPid());
        QVERIFY(m_keyring.start(name));
        qputenv("SECRET_SERVICE_BUS_NAME", name.toUtf8());
        QVERIFY(m_server.start());
    }

    void init() {
        m_keyring.setMode(KeyringStandIn::Mode::pass);
        m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
        m_browser = std::make_unique<BrowserStandIn>();
        m_fixture = std::make_unique<storefixture::StoreFixture>(m_server, u"ann@acme.example"_s);
        f().integrationsPort = &m_forwarding;
        f().workToolSignIns = &m_signIns;
        f().makeStore(storefixture::clientWithToken(m_server.baseUrl(), f().accessToken));
        f().signIn();
        m_names = std::make_unique<SlackNames>(&f().clock, u"slackNames.test"_s);
        m_linearAuth = std::make_unique<LinearAuth>(setup());
        m_slackAuth = std::make_unique<SlackAuth>(setup(), slackRoot());
        m_gitHubAuth = std::make_unique<GitHubAuth>(setup());
        m_signIns.linear = m_linearAuth.get();
        m_signIns.slack = m_slackAuth.get();
        m_signIns.gitHub = m_gitHubAuth.get();
        m_part = std::make_unique<Integrations>(
            store(), broker(), integrations::SlackSetup{m_slackAuth.get(), slackRoot(), m_names.get()});
        m_forwarding.to = m_part.get();
        m_conn = provideraccounts::connect(m_server, f().accessToken.toUtf8(), u"slack"_s, u"ann@acme.example"_s);
        QSettings().remove(u"slack.watches.signature"_s);
        QSettings().remove(u"slack.watches.sentAt"_s);
    }

    void cleanup() {
        m_part.reset();
        m_fixture.reset();
    }

    // The user's own bookmarks become tasks with their channel, author and link; a
    // colleague's bookmark does not. A second full pass asks Slack for nothing but
    // the reactions, and a failed channel lookup is asked once per pass.
    void markedMessagesBecomeTasks() {
        store().setSlackConnections({connection(m_conn)});
        qint64 mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QCOMPARE(openTitles(store().tasks()), (QStringList{u"Can someone look at the failing deploy before standup?"_s,
                                                           u"Could you send me the numbers for the board deck?"_s,
                                                           u"Nightly build failed on main (3 tests)"_s,
                                                           u"Release notes draft is in the doc, comments welcome"_s,
                                                           u"Reminder: quarterly planning doc closes Friday"_s}));
        QVERIFY(!m_part->isSyncingSlack());
        QVERIFY(store().slackConnections().first().lastSync);
        // Three channels and three authors, each asked once; the bot's post gets a made link.
        const QStringList calls = slackCalls(mark);
        QCOMPARE(calls.count(u"conversations.info"_s), 3);
        QCOMPARE(calls.count(u"users.info"_s), 3);
        // The bot's post comes first, before any link taught the workspace's address.
        QCOMPARE(calls.count(u"chat.getPermalink"_s), 1);
        for (const TaskItem& t : store().tasks()) {
            const SlackRef& ref = *t.source.slackRef();
            QVERIFY(ref.permalink);
            if (t.title.startsWith(u"Could you send"_s)) QCOMPARE(ref.channelName, u"direct message"_s);
            if (t.title.startsWith(u"Can someone"_s)) QCOMPARE(ref.authorName, u"maya"_s);
            if (t.title.startsWith(u"Nightly"_s)) QCOMPARE(ref.authorName, QString());
        }

        mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QCOMPARE(slackCalls(mark), QStringList{u"reactions.list"_s});
        QCOMPARE(store().tasks().size(), 5);
    }

    // More than a thousand marked messages: a full pass stops at ten pages and,
    // not having seen the end, removes no task and forgets no dismissal.
    void moreThanTenPagesLoseNothing() {
        seedMarked(1100);
        store().setSlackConnections({connection(m_conn)});
        // A task and a dismissal of the oldest messages, beyond the tenth page.
        TaskItem old = TaskItem::created(f().clock.now());
        old.title = u"note 0"_s;
        SlackRef ref;
        ref.connectionID = m_conn.externalId;
        ref.channelId = u"C0GENERAL"_s;
        ref.messageTs = u"1600000000.000100"_s;
        old.source = TaskSource::slack(ref);
        store().setTasks({old});
        const QString dismissed = slackmerge::messageKey(m_conn.externalId, u"C0GENERAL"_s, u"1600000001.000100"_s);
        store().setDismissedSlackMessages({dismissed});

        qint64 mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QCOMPARE(reactionPages(mark), 10);
        // The first thousand items: the fixture's two that are not messages and three the
        // user reacted to otherwise, and 995 marked messages.
        QCOMPARE(store().tasks().size(), 996);
        QVERIFY(store().tasks().contains(old));
        QVERIFY(store().dismissedSlackMessages().contains(dismissed));

        mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QCOMPARE(slackCalls(mark), QStringList(10, u"reactions.list"_s));
        QCOMPARE(store().tasks().size(), 996);
    }

    // A backstop pass is full without a recent full pass and light (one page, no
    // removals) within four hours of one; a single-connection pass is always full.
    void lightAndFullPasses() {
        seedMarked(150);
        store().setSlackConnections({connection(m_conn)});
        qint64 mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, true));
        QCOMPARE(reactionPages(mark), 2);
        QVERIFY(store().lastSlackSweep());

        // Withdrawn at the stand-in: a light pass keeps the task, a full one removes it.
        const QString me = m_conn.externalId.section(u'|', 1);
        QCOMPARE(m_server
                     .postJson(u"/_dev/slack/react"_s, {{"team", m_conn.externalId.section(u'|', 0, 0)},
                                                        {"channel", "C0GENERAL"},
                                                        {"ts", "1600000000.000100"},
                                                        {"user", me},
                                                        {"name", "bookmark"},
                                                        {"remove", true}})
                     .status,
                 200);
        f().clock.advance(std::chrono::seconds(14399));
        mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, true));
        QCOMPARE(reactionPages(mark), 1);
        QVERIFY(openTitles(store().tasks()).contains(u"note 0"_s));

        mark = lastRequest();
        asynctest::run(m_part->syncSlack(m_conn.externalId, false));
        QCOMPARE(reactionPages(mark), 2);
        QVERIFY(!openTitles(store().tasks()).contains(u"note 0"_s));

        f().clock.advance(std::chrono::seconds(1));
        mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, true));
        QCOMPARE(reactionPages(mark), 2);
    }

    // Two glances 30 s apart start one pass; one more after a minute starts another.
    void glancesAreSpaced() {
        store().setSlackConnections({connection(m_conn)});
        const qint64 mark = lastRequest();
        m_part->glanceAtSlack();
        QVERIFY(m_part->isSyncingSlack());
        m_part->glanceAtSlack();
        QTRY_VERIFY(!m_part->isSyncingSlack());
        f().clock.advance(std::chrono::seconds(30));
        m_part->glanceAtSlack();
        QVERIFY(!m_part->isSyncingSlack());
        QCOMPARE(reactionPages(mark), 1);
        f().clock.advance(std::chrono::seconds(31));
        m_part->glanceAtSlack();
        QTRY_VERIFY(!m_part->isSyncingSlack());
        QCOMPARE(reactionPages(mark), 2);
    }

    // The watches go to the server when their signature changes or a day has passed.
    void watchesSentWhenChanged() {
        const auto puts = [this](qint64 since) {
            return int(f().requestsSince(since).count(u"PUT /v1/slack/watches"_s));
        };
        const auto watched = [this] {
            return m_server.request("GET", u"/_dev/slack/watches?user="_s + f().userId)
                .json.toObject()
                .value("watches")
                .toArray();
        };
        SlackConnection c = connection(m_conn);
        store().setSlackConnections({c});
        qint64 mark = lastRequest();
        asynctest::run(m_part->registerSlackWatches());
        asynctest::run(m_part->registerSlackWatches());
        QCOMPARE(puts(mark), 1);
        QCOMPARE(watched().size(), 1);
        QCOMPARE(QSettings().value(u"slack.watches.signature"_s).toString(),
                 f().userId + u"#"_s + c.teamId + u"|"_s + c.userId);

        f().clock.advance(std::chrono::seconds(86400));
        mark = lastRequest();
        asynctest::run(m_part->registerSlackWatches());
        QCOMPARE(puts(mark), 1);

        store().setSlackConnections({});
        mark = lastRequest();
        asynctest::run(m_part->registerSlackWatches());
        QCOMPARE(puts(mark), 1);
        QCOMPARE(watched().size(), 0);

        store().setSession(std::nullopt);
        QSettings().remove(u"slack.watches.signature"_s);
        mark = lastRequest();
        asynctest::run(m_part->registerSlackWatches());
        QCOMPARE(puts(mark), 0);
    }

    void watchSignatures_data() {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("signature");
        QTest::newRow("none") << QStringList{} << "sub-1#";
        QTest::newRow("sorted") << QStringList{u"T2|U1"_s, u"T1|U9"_s, u"T1|U2"_s} << "sub-1#T1|U2,T1|U9,T2|U1";
    }
    void watchSignatures() {
        QFETCH(QStringList, pairs);
        QList<SlackConnection> list;
        for (const QString& p : pairs) {
            SlackConnection c;
            c.teamId = p.section(u'|', 0, 0);
            c.userId = p.section(u'|', 1);
            list << c;
        }
        QTEST(Integrations::slackWatchSignature(u"sub-1"_s, list), "signature");
    }

    // A rate-limited read records Slack's text, keeps the reconnect flag and the tasks.
    void rateLimitedReadKeepsEverything() {
        store().setSlackConnections({connection(m_conn)});
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        const QList<TaskItem> before = store().tasks();
        m_server.postJson(u"/_dev/knobs"_s,
                          {{"workToolFailures", QJsonObject{{"slack", QJsonObject{{"status", 429}, {"times", 1}}}}}});
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        const SlackConnection after = store().slackConnections().first();
        QVERIFY(after.lastErrorText);
        QVERIFY(!after.needsReauth);
        QCOMPARE(store().lastError(), std::optional(u"Acme: "_s + *after.lastErrorText));
        QCOMPARE(store().tasks(), before);
        QVERIFY(!m_part->isSyncingSlack());
    }

    // A pasted token: checked with Slack, kept trimmed in the keyring, synced; added
    // again it keeps the emoji, switch and date; blank does nothing.
    void pastedToken() {
        const QString token = u"xoxp-test-%1"_s.arg(f().userId);
        QCOMPARE(m_server.postJson(u"/_dev/sim/slack/tokens"_s, {{"externalId", m_conn.externalId}, {"token", token}})
                     .status,
                 204);
        asynctest::run(m_part->addSlackConnection(u"  \n "_s));
        QVERIFY(store().slackConnections().isEmpty());
        QVERIFY(!store().lastError());

        asynctest::run(m_part->addSlackConnection(u"  "_s + token + u"\n"_s));
        QCOMPARE(store().slackConnections().size(), 1);
        SlackConnection c = store().slackConnections().first();
        QCOMPARE(c.id, m_conn.externalId);
        QVERIFY(!c.usesOAuth);
        QCOMPARE(Keychain::get(u"slack.token."_s + c.id), std::optional(token.toUtf8()));
        QCOMPARE(openTitles(store().tasks()).size(), 5);
        QVERIFY(!store().isSigningIn());

        c.emoji = u"eyes"_s;
        c.isEnabled = false;
        c.lastErrorText = u"earlier"_s;
        store().setSlackConnections({c});
        asynctest::run(m_part->addSlackConnection(token));
        const SlackConnection again = store().slackConnections().first();
        QCOMPARE(again.emoji, u"eyes"_s);
        QVERIFY(!again.isEnabled);
        QCOMPARE(again.addedAt, c.addedAt);
        QVERIFY(!again.lastErrorText);

        asynctest::run(m_part->addSlackConnection(u"xoxp-unknown"_s));
        QCOMPARE(store().slackConnections().size(), 1);
        QVERIFY(store().lastError());
        Keychain::deleteItem(u"slack.token."_s + c.id);
    }

    // End to end: connected through the consent simulator, the watches registered,
    // a reaction at the stand-in reaches the store through the stream as a task.
    void reactAtTheStandIn() {
        QVERIFY(f().connectStream());
        store().connectionsPart()->startSlackConnect();
        QTRY_VERIFY(store().connectOutcome() &&
                    store().connectOutcome()->result.kind() == ConnectOutcome::Result::Case::connected);
        QTRY_VERIFY(!store().isSigningIn());
        const SlackConnection c = store().slackConnections().value(0);
        QCOMPARE(c.id, m_conn.externalId);
        QVERIFY(c.usesOAuth);
        QCOMPARE(c.emoji, u"bookmark"_s);
        QCOMPARE(openTitles(store().tasks()).size(), 5);
        // The watches go a second after the connection list changed.
        f().clock.advance(std::chrono::seconds(1));
        QTRY_COMPARE(m_server.request("GET", u"/_dev/slack/watches?user="_s + f().userId)
                         .json.toObject()
                         .value("watches")
                         .toArray()
                         .size(),
                     1);

        QString ts;
        const QJsonArray messages =
            m_server
                .request("GET", u"/_dev/sim/slack/messages?externalId="_s + QUrl::toPercentEncoding(m_conn.externalId))
                .json.toObject()
                .value("messages")
                .toArray();
        for (const QJsonValue v : messages)
            if (v.toObject().value("text").toString() == u"Which icon set did we settle on?"_s)
                ts = v.toObject().value("ts").toString();
        QVERIFY(!ts.isEmpty());
        const auto reacted = m_server.postJson(
            u"/_dev/slack/react"_s,
            {{"team", c.teamId}, {"channel", "C0DESIGN"}, {"ts", ts}, {"user", c.userId}, {"name", "bookmark"}});
        QCOMPARE(reacted.json.toObject().value("watchers").toInt(), 1);
        QTRY_VERIFY(openTitles(store().tasks()).contains(u"Which icon set did we settle on?"_s));
    }

    // Cancelling in the browser reports the flow cancelled, with the words that
    // say it did not connect, and changes no list.
    void connectCancelled() {
        m_server.postJson(u"/_dev/knobs"_s, {{"autoConsent", false}});
        m_browser->followConsent = false;
        store().connectionsPart()->startSlackConnect();
        QTRY_VERIFY(!m_browser->opened.isEmpty());
        QUrlQuery consent(m_browser->opened.first());
        const QString redirect = consent.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded);
        m_browser->visit(QUrl(redirect + u"?error=access_denied&state="_s + consent.queryItemValue(u"state"_s)));
        QTRY_VERIFY(store().connectOutcome() &&
                    store().connectOutcome()->result.kind() == ConnectOutcome::Result::Case::cancelled);
        QCOMPARE(store().connectOutcome()->result.text(),
                 u"Slack didn\u2019t connect: permission was refused in the browser."_s);
        QTRY_VERIFY(!store().isSigningIn());
        QVERIFY(store().slackConnections().isEmpty());
    }

    // Another tool's connect started while Slack waits in the browser: the Slack
    // flow ends cancelled, then the GitHub one runs and connects.
    void aSecondConnectReplacesTheWaitingOne() {
        QStringList outcomes;
        const QObject watching;
        connect(&store(), &AppStore::connectOutcomeChanged, &watching, [&] {
            const ConnectOutcome o = *store().connectOutcome();
            outcomes << (o.flow == ConnectFlow::slack ? u"slack "_s : u"github "_s) +
                            (o.result.kind() == ConnectOutcome::Result::Case::connected   ? u"connected"_s
                             : o.result.kind() == ConnectOutcome::Result::Case::cancelled ? u"cancelled"_s
                                                                                          : u"failed"_s);
        });
        m_browser->followConsent = false;
        store().connectionsPart()->startSlackConnect();
        QTRY_VERIFY(!m_browser->opened.isEmpty());
        QCOMPARE(store().connecting(), std::optional(ConnectFlow::slack));
        m_browser->followConsent = true;
        store().connectionsPart()->startGitHubConnect();
        QTRY_VERIFY(store().githubConnections().size() == 1 && !store().isSigningIn());
        QCOMPARE(outcomes, (QStringList{u"slack cancelled"_s, u"github connected"_s}));
        QVERIFY(store().slackConnections().isEmpty());
    }

    // A second user of the same workspace is a second connection.
    void secondUserOfOneTeam() {
        store().connectionsPart()->startSlackConnect();
        QTRY_VERIFY(store().slackConnections().size() == 1 && !store().isSigningIn());
        m_server.postJson(u"/_dev/knobs"_s, {{"consentIdentity", QJsonObject{{"slack", "bob@acme.example"}}}});
        store().connectionsPart()->startSlackConnect();
        QTRY_VERIFY(store().slackConnections().size() == 2 && !store().isSigningIn());
        const QList<SlackConnection> list = store().slackConnections();
        QCOMPARE(list[0].teamId, list[1].teamId);
        QVERIFY(list[0].id != list[1].id);
    }

    // A reconnect of Linear keeps what the user chose; one of GitHub keeps only its
    // switch and date, its reasons and repositories coming from the sign-in; both
    // answer their notice.
    void reconnectKeepsChoices() {
        store().connectionsPart()->startGitHubConnect();
        QTRY_VERIFY(store().githubConnections().size() == 1 && !store().isSigningIn());
        GitHubConnection gh = store().githubConnections().first();
        QVERIFY(gh.includeAssigned && !gh.includeMentions && gh.subscribedRepos.isEmpty());
        gh.includeMentions = true;
        gh.subscribedRepos = {u"acme/web-app"_s};
        gh.includeAssigned = false;
        gh.isEnabled = false;
        gh.addedAt = gh.addedAt.addDays(-3);
        gh.needsReauth = true;

        store().connectionsPart()->startLinearConnect();
        QTRY_VERIFY(store().linearConnections().size() == 1 && !store().isSigningIn());
        LinearConnection lin = store().linearConnections().first();
        QCOMPARE(lin.teamFilter, LinearSelection::only({}));
        QCOMPARE(m_part->linearTeamNudge(), std::optional(lin.id));
        QCOMPARE(store().settingsSection(), SettingsSection::linear);
        lin.teamFilter = LinearSelection::only({u"team_1"_s});
        lin.onlyAssignedToMe = false;
        store().setLinearConnections({lin});
        store().setGithubConnections({gh});

        const ReauthNeed need{u"github|"_s + gh.id, ReauthNeed::Service::github, u"GitHub"_s, gh.login};
        store().connectionsPart()->reconnect(need);
        QTRY_VERIFY(store().connectOutcome() && store().connectOutcome()->flow == ConnectFlow::github &&
                    store().connectOutcome()->seq > 2 && !store().isSigningIn());
        const GitHubConnection ghAfter = store().githubConnections().first();
        QVERIFY(ghAfter.includeAssigned && ghAfter.includeReviewRequests);
        QVERIFY(!ghAfter.includeMentions && !ghAfter.includeAuthored);
        QVERIFY(ghAfter.subscribedRepos.isEmpty());
        QVERIFY(!ghAfter.isEnabled);
        QCOMPARE(ghAfter.addedAt, gh.addedAt);
        QVERIFY(!ghAfter.needsReauth);

        store().connectionsPart()->startLinearConnect();
        QTRY_VERIFY(store().connectOutcome()->flow == ConnectFlow::linear && store().connectOutcome()->seq > 3 &&
                    !store().isSigningIn());
        const LinearConnection linAfter = store().linearConnections().first();
        QCOMPARE(linAfter.teamFilter, LinearSelection::only({u"team_1"_s}));
        QVERIFY(!linAfter.onlyAssignedToMe);

        const ReauthNeed fireflies{u"fireflies|ff_1"_s, ReauthNeed::Service::fireflies, u"Fireflies"_s, u"x"_s};
        store().connectionsPart()->reconnect(fireflies);
        QTRY_VERIFY(store().integrationsPart()->showFirefliesKey());
        QCOMPARE(store().settingsSection(), SettingsSection::integrations);
    }
    // A keyring that refuses the pasted token adds no connection (it could never
    // sync) and says why; the flags come down.
    void pastedTokenTheKeyringRefuses() {
        const QString token = u"xoxp-refused-%1"_s.arg(f().userId);
        QCOMPARE(m_server.postJson(u"/_dev/sim/slack/tokens"_s, {{"externalId", m_conn.externalId}, {"token", token}})
                     .status,
                 204);
        m_keyring.setMode(KeyringStandIn::Mode::refuse);
        asynctest::run(m_part->addSlackConnection(token));
        m_keyring.setMode(KeyringStandIn::Mode::pass);
        QVERIFY(store().slackConnections().isEmpty());
        QVERIFY(store().tasks().isEmpty());
        QVERIFY(store().lastError() && store().lastError()->startsWith(u"The keyring did not keep the Slack token"_s));
        QVERIFY(!store().isSigningIn());
        QVERIFY(!store().connecting());
    }

    // An author Slack cannot name: asked once in the pass although two messages
    // are theirs, and nothing is kept for them, so a later pass asks again.
    void failedNameLookupIsNotKept() {
        const QString me = m_conn.externalId.section(u'|', 1);
        QJsonArray more;
        for (int i = 0; i < 2; ++i)
            more.append(
                QJsonObject{{"channel", "C0GENERAL"},
                            {"ts", u"17%1.000100"_s.arg(i, 8, 10, QLatin1Char('0'))},
                            {"text", u"gone %1"_s.arg(i)},
                            {"user", "U0GONE"},
                            {"reactions", QJsonArray{QJsonObject{{"name", "bookmark"}, {"users", QJsonArray{me}}}}}});
        QCOMPARE(
            m_server.postJson(u"/_dev/sim/slack/messages"_s, {{"externalId", m_conn.externalId}, {"messages", more}})
                .status,
            204);
        store().setSlackConnections({connection(m_conn)});
        const auto askedForGone = [&](qint64 since) {
            int n = 0;
            for (const QJsonValue v : f().requestLog(since)) {
                const QString path = v.toObject().value("path").toString();
                n += path.contains(u"users.info"_s) && path.contains(u"U0GONE"_s) ? 1 : 0;
            }
            return n;
        };
        qint64 mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QVERIFY(openTitles(store().tasks()).contains(u"gone 0"_s));
        QVERIFY(openTitles(store().tasks()).contains(u"gone 1"_s));
        QCOMPARE(askedForGone(mark), 1);
        QVERIFY(!m_names->user(u"U0GONE"_s, m_conn.externalId));
        QVERIFY(m_names->channel(u"C0GENERAL"_s, m_conn.externalId));

        // A new message of theirs asks again.
        more = QJsonArray{
            QJsonObject{{"channel", "C0GENERAL"},
                        {"ts", "1800000000.000100"},
                        {"text", "gone 2"},
                        {"user", "U0GONE"},
                        {"reactions", QJsonArray{QJsonObject{{"name", "bookmark"}, {"users", QJsonArray{me}}}}}}};
        m_server.postJson(u"/_dev/sim/slack/messages"_s, {{"externalId", m_conn.externalId}, {"messages", more}});
        mark = lastRequest();
        asynctest::run(m_part->syncSlack(std::nullopt, false));
        QVERIFY(openTitles(store().tasks()).contains(u"gone 2"_s));
        QCOMPARE(askedForGone(mark), 1);
    }

    // Removing a workspace: its open unscheduled tasks go (trashed ones too), its
    // completed and scheduled ones stay, as do another workspace's; only its own
    // dismissals go; its token leaves the keyring; the collections are pushed.
    void removeWorkspace() {
        const SlackConnection c = connection(m_conn);
        SlackConnection other = c;
        other.id = c.id + u"X"_s;
        store().setSlackConnections({c, other});
        const auto task = [&](const QString& id, const QString& connectionID) {
            TaskItem t;
            t.id = QUuid::createUuid();
            t.title = id;
            t.createdAt = f().clock.now();
            SlackRef ref;
            ref.connectionID = connectionID;
            ref.channelId = u"C1"_s;
            ref.messageTs = id;
            t.source = TaskSource::slack(ref);
            return t;
        };
        TaskItem open = task(u"open"_s, c.id), trashed = task(u"trashed"_s, c.id), done = task(u"done"_s, c.id),
                 planned = task(u"planned"_s, c.id), theirs = task(u"theirs"_s, other.id);
        trashed.deletedAt = f().clock.now();
        done.isCompleted = true;
        planned.scheduledStart = f().clock.now().addSecs(3600);
        store().setTasks({open, trashed, done, planned, theirs});
        store().setDismissedSlackMessages({c.id + u"|C1|1"_s, c.id + u"|C1|2"_s, other.id + u"|C1|3"_s});
        Keychain::set("xoxp-kept", u"slack.token."_s + c.id);

        asynctest::run(m_part->removeSlackConnection(c));
        QCOMPARE(store().slackConnections().size(), 1);
        QCOMPARE(store().slackConnections().first().id, other.id);
        QStringList left;
        for (const TaskItem& t : store().tasks()) left << t.title;
        left.sort();
        QCOMPARE(left, (QStringList{u"done"_s, u"planned"_s, u"theirs"_s}));
        QCOMPARE(store().dismissedSlackMessages(), QSet<QString>{other.id + u"|C1|3"_s});
        QVERIFY(!Keychain::get(u"slack.token."_s + c.id));
        const QJsonArray pushes = f().requestLog(0);
        bool pushed = false;
        for (const QJsonValue v : pushes)
            pushed = pushed || v.toObject().value("path").toString().startsWith(u"/v1/sync"_s);
        QVERIFY(pushed);
    }

    // A workspace added by a pasted token goes through the sign-out step too: its
    // pasted token and any sign-in tokens leave the keyring and the server is asked
    // to forget it.
    void removePastedTokenWorkspace() {
        const QString token = u"xoxp-removed-%1"_s.arg(f().userId);
        QCOMPARE(m_server.postJson(u"/_dev/sim/slack/tokens"_s, {{"externalId", m_conn.externalId}, {"token", token}})
                     .status,
                 204);
        asynctest::run(m_part->addSlackConnection(token));
        QCOMPARE(store().slackConnections().size(), 1);
        const SlackConnection c = store().slackConnections().first();
        QVERIFY(!c.usesOAuth);
        const QString signInAccount = u"tst_SlackSync.%1.slack.tokens."_s.arg(f().userId) + c.id;
        Keychain::set("left-over", signInAccount);

        const qint64 mark = lastRequest();
        asynctest::run(m_part->removeSlackConnection(c));
        QVERIFY(store().slackConnections().isEmpty());
        QVERIFY(!Keychain::get(u"slack.token."_s + c.id));
        QVERIFY(!Keychain::get(signInAccount));
        bool asked = false;
        for (const QJsonValue v : f().requestLog(mark))
            asked = asked || (v[u"method"_s].toString() == u"DELETE"_s &&
                              v[u"path"_s].toString().startsWith(u"/v1/providers/slack/"_s));
        QVERIFY(asked);
    }

    // Switching off syncs nothing; switching on syncs that workspace. The emoji is
    // stored without its colons and syncs; colons and blanks alone change nothing.
    // Clearing dismissals keeps the other workspace's and syncs.
    void switchEmojiAndClear() {
        const SlackConnection c = connection(m_conn);
        store().setSlackConnections({c});
        qint64 mark = lastRequest();
        m_part->setSlackConnectionEnabled(c.id, false);
        QVERIFY(!store().slackConnections().first().isEnabled);
        QCoreApplication::processEvents();
        QCOMPARE(reactionPages(mark), 0);
        m_part->setSlackConnectionEnabled(u"nobody"_s, true);
        QVERIFY(!store().slackConnections().first().isEnabled);
        m_part->setSlackConnectionEnabled(c.id, true);
        QTRY_VERIFY(reactionPages(mark) >= 1 && !m_part->isSyncingSlack());

        mark = lastRequest();
        m_part->setSlackEmoji(c.id, u" ::eyes:: \n"_s);
        QCOMPARE(store().slackConnections().first().emoji, u"eyes"_s);
        QTRY_VERIFY(reactionPages(mark) >= 1 && !m_part->isSyncingSlack());
        mark = lastRequest();
        m_part->setSlackEmoji(c.id, u": :\t"_s);
        QCOMPARE(store().slackConnections().first().emoji, u"eyes"_s);
        // A value that cannot name an emoji changes nothing: the tasks it captures stay.
        m_part->setSlackEmoji(c.id, u"not an emoji!! <>"_s);
        QCOMPARE(store().slackConnections().first().emoji, u"eyes"_s);
        QCoreApplication::processEvents();
        QCOMPARE(reactionPages(mark), 0);

        store().setDismissedSlackMessages({c.id + u"|C1|1"_s, c.id + u"X|C1|2"_s});
        mark = lastRequest();
        m_part->clearDismissedSlackMessages(c.id);
        QCOMPARE(store().dismissedSlackMessages(), QSet<QString>{c.id + u"X|C1|2"_s});
        QTRY_VERIFY(reactionPages(mark) >= 1 && !m_part->isSyncingSlack());
    }

    // The stored emoji of what the user typed.
    void emojiNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << u"eyes"_s << u"eyes"_s;
        QTest::newRow("between colons") << u":white_check_mark:"_s << u"white_check_mark"_s;
        QTest::newRow("two colons and blanks") << u" \t::pin::\n"_s << u"pin"_s;
        // What cannot be an emoji name is refused (nothing is stored).
        QTest::newRow("inner colon") << u"a:b"_s << QString();
        QTest::newRow("not an emoji") << u"not an emoji!! <>"_s << QString();
        QTest::newRow("markup") << u"<b>"_s << QString();
        QTest::newRow("signs Slack names use") << u":+1:"_s << u"+1"_s;
        QTest::newRow("dash and underscore") << u"thumbs-up_2"_s << u"thumbs-up_2"_s;
        QTest::newRow("case kept") << u"Eyes"_s << u"Eyes"_s;
        QTest::newRow("only colons and blanks") << u": :\t\n"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void emojiNames() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(Integrations::slackEmojiName(typed).value_or(QString()), stored);
    }
};

QTEST_MAIN(tst_SlackSync)
}  // namespace tst_SlackSync
#include "tst_SlackSync.moc"

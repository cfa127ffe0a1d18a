// The integration settings' Quick Tests: a store on the stand-in (plenwick-
// devserver on a free port), signed in through the program's own account
// client, whose work-tool sign-ins follow the consent page in a browser
// stand-in on free ports, and whose direct Linear, Slack and GitHub calls go to
// the stand-in's mounts; and hooks the tests call as IntegrationsTest (sign in,
// seed the stand-in's workspaces, read and move the store's settings section).

#include "BrowserStandIn.h"
#include "DevServerProcess.h"
#include "LoopbackPorts.h"
#include "ProviderAccounts.h"
#include "QuickTestTeardown.h"
#include "RunFolders.h"
#include "SecretService.h"
#include "Services/AuthClient.h"
#include "Services/GitHubAuth.h"
#include "Services/Keychain.h"
#include "Services/LinearAuth.h"
#include "Services/Persistence.h"
#include "Services/ProviderClient.h"
#include "Services/SignInSetup.h"
#include "Services/SlackAPI.h"
#include "Services/SlackAuth.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/WorkToolSignIns.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Kit/PlainToolTips.h"
#include "WorkToolSignInsStandIn.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

// The modules are linked into the test statically, and each import refers to a plugin by name so
// that the linker keeps it and its QML types register.
Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

// Setup owns the one instance and fills in `ready` and `store` before any QML can call it. When
// start-up stopped early, `ready` stays false and `store` null, and the hooks that check them
// answer false, 0 or something empty, so a test can look at serverReady first.
class IntegrationsTestHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool serverReady READ serverReady CONSTANT)

public:
    DevServerProcess server;
    BrowserStandIn browser;
    AppStore* store = nullptr;
    // The whole Authorization header value, "Bearer " and then the token of the user last made by
    // createUser(). externalId() sends it as it is; goodSlackToken() cuts the prefix off again.
    QByteArray bearer;
    bool ready = false;

    // The property can be CONSTANT because `ready` is settled in applicationAvailable(), before
    // the QML engine is handed over.
    bool serverReady() const { return ready; }

    Q_INVOKABLE bool resetServer() {
        return ready && server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
    }
    Q_INVOKABLE bool setKnobs(const QVariantMap& knobs) {
        return ready && server.postJson(u"/_dev/knobs"_s, QJsonObject::fromVariantMap(knobs)).status == 200;
    }
    Q_INVOKABLE bool createUser(const QString& email, const QString& password) {
        if (!ready) return false;
        const auto reply = server.postJson(u"/_dev/users"_s, {{"email", email}, {"password", password}});
        // Replaces the token of the user before, so later externalId() and goodSlackToken() calls
        // act for the newest user. A reply without an accessToken leaves only the prefix.
        bearer = "Bearer " + reply.json.toObject().value("accessToken").toString().toUtf8();
        // Integer division accepts the whole 2xx range: 201 / 100 is 2, while 409 / 100 is 4.
        return reply.status / 100 == 2;
    }
    Q_INVOKABLE void signIn(const QString& email, const QString& password) {
        // The sign-in runs detached and its outcome is not returned, so a test has to wait for the
        // store's state to change before it goes on.
        if (store) async::detach(store->signIn(email, password), lcStore, u"Sign-in"_s);
    }
    // POSTs `body` to one of the stand-in's control routes; its status.
    Q_INVOKABLE int post(const QString& path, const QVariantMap& body) {
        // 0 is no HTTP status, so a caller can tell "the server never started" from a refusal.
        return ready ? server.postJson(path, QJsonObject::fromVariantMap(body)).status : 0;
    }
    // The external id of the user's first `kind` connection on the server, or "".
    Q_INVOKABLE QString externalId(const QString& kind) {
        if (!ready) return {};
        const auto list = server.request("GET", u"/v1/providers"_s, {}, {{"Authorization", bearer}});
        // Connections come in the server's order and the first match wins. A reply without the
        // array gives an empty loop and so falls through to the empty answer.
        for (const QJsonValue v : list.json.toObject().value("connections").toArray())
            if (v.toObject().value("provider").toString() == kind) return v.toObject().value("externalId").toString();
        return {};
    }
    // A workspace of four teams whose workflow columns share their names and cover every type.
    Q_INVOKABLE bool seedLinearTeams() {
        // The user needs a Linear connection first: without an external id there is no workspace
        // to seed.
        const QString id = externalId(u"linear"_s);
        if (id.isEmpty()) return false;
        QJsonArray teams, states;
        for (const auto& [team, key, name] :
             {std::tuple("t_web", "WEB", "Web"), std::tuple("t_api", "API", "API"),
              std::tuple("t_mob", "MOB", "Mobile"), std::tuple("t_des", "DES", "Design")}) {
            teams.append(QJsonObject{{"id", team}, {"key", key}, {"name", name}});
            // Positions start again for each team, so each has Backlog at 0 through Triage at 5,
            // and the four teams give 24 states in all.
            int position = 0;
            for (const auto& [state, type] :
                 {std::pair("Backlog", "backlog"), std::pair("Todo", "unstarted"), std::pair("In Progress", "started"),
                  std::pair("Done", "completed"), std::pair("Canceled", "canceled"), std::pair("Triage", "triage")})
                states.append(QJsonObject{{"teamId", team}, {"name", state}, {"type", type}, {"position", position++}});
        }
        // The teams go first because each state names its team by id. The && leaves the states
        // unsent when the teams are refused.
        return server.postJson(u"/_dev/sim/linear/teams"_s, {{"externalId", id}, {"replace", true}, {"teams", teams}})
                       .status == 200 &&
               server.postJson(u"/_dev/sim/linear/states"_s, {{"externalId", id}, {"states", states}}).status == 200;
    }
    // Thirty repositories of the user's GitHub account, every third one private.
    Q_INVOKABLE bool seedGitHubRepos() {
        const QString id = externalId(u"github"_s);
        if (id.isEmpty()) return false;
        QJsonArray repos;
        // The number is padded to two digits, giving acme/repo-01 to acme/repo-30, so sorting by
        // name agrees with sorting by number. Numbers 3, 6 and so on to 30 are private, ten in
        // all. Push times lie an hour apart: repo-01 was pushed one hour ago and is the newest,
        // repo-30 thirty hours ago.
        for (int i = 1; i <= 30; ++i)
            repos.append(
                QJsonObject{{"full_name", u"acme/repo-%1"_s.arg(i, 2, 10, QLatin1Char('0'))},
                            {"private", i % 3 == 0},
                            {"archived", false},
                            {"pushed_at", QDateTime::currentDateTimeUtc().addSecs(-i * 3600).toString(Qt::ISODate)}});
        // This route answers 204, not the 200 of the Linear ones, so the check differs.
        return server.postJson(u"/_dev/sim/github/repos"_s, {{"externalId", id}, {"replace", true}, {"repos", repos}})
                   .status == 204;
    }
    // A Slack user token the stand-in takes, for a new workspace of the user.
    Q_INVOKABLE QString goodSlackToken() {
        // connect() is given the bare token, so the seven characters of "Bearer " are dropped.
        // That makes createUser() a precondition.
        const auto c = provideraccounts::connect(server, bearer.mid(7), u"slack"_s, u"pat@acme.example"_s);
        // Twelve hex digits of a fresh UUID keep the tokens of repeated calls apart. Id128 leaves
        // out braces and hyphens, so the cut holds digits alone.
        const QString token = u"xoxp-good-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        server.postJson(u"/_dev/sim/slack/tokens"_s, {{"externalId", c.externalId}, {"token", token}});
        return token;
    }
    Q_INVOKABLE QString section() const { return store ? json::rawValue(store->settingsSection()) : QString(); }
    Q_INVOKABLE void setSection(const QString& section) {
        // Text that does not decode to a section is dropped without touching the store, as is a
        // call made before there is one.
        if (const auto s = json::fromRawValue<SettingsSection>(section); s && store) store->setSettingsSection(*s);
    }
    // The ids of the store's connections of `kind`.
    Q_INVOKABLE QStringList connectionIds(const QString& kind) const {
        QStringList ids;
        if (!store) return ids;
        // Generic because the store's lists differ in element type; the lambda relies on nothing
        // but an `id` in each. A kind that matches none of the tests below gives an empty list.
        const auto add = [&](const auto& list) {
            for (const auto& c : list) ids << c.id;
        };
        if (kind == u"linear"_s) add(store->linearConnections());
        if (kind == u"slack"_s) add(store->slackConnections());
        if (kind == u"github"_s) add(store->githubConnections());
        if (kind == u"fireflies"_s) add(store->firefliesConnections());
        return ids;
    }
    Q_INVOKABLE QStringList subscribedRepos() const {
        // Looks at the first GitHub connection alone. An empty answer means either no connection
        // or one without subscriptions; connectionIds() tells the two apart.
        return store && !store->githubConnections().isEmpty() ? store->githubConnections().first().subscribedRepos
                                                              : QStringList();
    }
    // Whether the browser stand-in goes through the consent pages it is sent to.
    Q_INVOKABLE void setFollowConsent(bool follow) { browser.followConsent = follow; }
    Q_INVOKABLE int browserOpened() const { return int(browser.opened.size()); }
    Q_INVOKABLE void setReduceMotion(bool reduce) { KitAppearance::instance().setReduceMotionOverride(reduce); }
};

// Quick Test finds these slots by name and calls applicationAvailable() before any QML is loaded,
// qmlEngineAvailable() once an engine exists, and cleanupTestCase() after the tests. Renaming one
// would silently stop it from being called.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        // The folder and the settings file are redirected before the shared account client and the
        // store are first touched, so that these start from the scratch folder.
        runfolders::useFolder(m_dir.path());
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
        KitAppearance::instance().setReduceMotionOverride(true);

        // A new prefix for each run keeps its keychain items apart from those of other runs. It is
        // set before the early return below, so the cleanup has it in either case.
        m_prefix = u"tst_integrations_qml.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        // The server is not started at all without a secret service. Returning here leaves the
        // clients and the store null, which the hooks and cleanupTestCase() allow for.
        m_hooks.ready = secretServiceAvailable() && m_hooks.server.start();
        if (!m_hooks.ready) return;
        const QUrl base = m_hooks.server.baseUrl();
        // The program's own clients (account, broker, Linear, Slack, GitHub) talk to the stand-in.
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, base.toString());
        AuthClient& auth = AuthClient::shared();
        auth.setKeychainPrefixForTesting(m_prefix);
        auth.setUrlOpener(m_hooks.browser.opener());
        // Both callbacks ask the shared client at the time of the call rather than capture a
        // token, so a request after a renewal carries the new one. The second is given the token
        // that was rejected.
        SyncAPI api(
            base, [] { return AuthClient::shared().accessToken(); },
            [](QString rejected) { return AuthClient::shared().renewAccessToken(std::move(rejected)); });
        const auto setup = [&] {
            SignInSetup s;
            s.providers = ProviderClient::shared();
            s.openBrowser = m_hooks.browser.opener();
            s.port = freePort();
            s.keychainPrefix = m_prefix;
            return s;
        };
        m_linearAuth = std::make_unique<LinearAuth>(setup());
        m_slackAuth = std::make_unique<SlackAuth>(setup(), SlackAPI::defaultBaseURL());
        m_gitHubAuth = std::make_unique<GitHubAuth>(setup());
        // These are borrowed pointers. The unique_ptr members keep ownership and must stay alive
        // as long as the store can reach them through its port.
        m_signIns.linear = m_linearAuth.get();
        m_signIns.slack = m_slackAuth.get();
        m_signIns.gitHub = m_gitHubAuth.get();
        m_store = std::make_unique<AppStore>(AppStore::Setup{.server = api,
                                                             .serviceClock = &m_serviceClock,
                                                             .auth = &auth,
                                                             .ports = {.workToolSignIns = &m_signIns}});
        // The sync engine takes the same prefix as the account client, before any test can sign
        // in.
        m_store->sync().setKeychainPrefixForTesting(m_prefix);
        m_hooks.store = m_store.get();
        AppStore::registerForQml(m_store.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        // The engine only borrows the hooks; they remain a member of Setup.
        engine->rootContext()->setContextProperty(u"IntegrationsTest"_s, &m_hooks);
        kit::makeToolTipsPlain(*engine);
    }

    void cleanupTestCase() {
        // What QML left behind goes first, while the store it may still refer to is alive.
        deleteWhatQmlLetGo();
        // Deleting an object can queue the deletion of others, so the queue is drained several
        // times, with a fixed bound instead of a loop that might not end.
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_store) m_store->stream().stop();
        // The store goes before the three sign-in clients, which it reaches through raw pointers
        // in m_signIns. Its stream is stopped just before.
        m_store.reset();
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::sessionAccount));
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::tokensAccount));
        m_linearAuth.reset();
        m_slackAuth.reset();
        m_gitHubAuth.reset();
        Persistence::Testing::reset();
        UserDefaults::useFileForTesting(QString());
    }

private:
    // Declared first and therefore destroyed last, so the scratch folder outlives the members that
    // may still use it.
    QTemporaryDir m_dir;
    QString m_prefix;
    // The stream's waits and the sync engine's timers: never moved, so no delayed push comes.
    async::ManualClock m_serviceClock;
    IntegrationsTestHooks m_hooks;
    std::unique_ptr<LinearAuth> m_linearAuth;
    std::unique_ptr<SlackAuth> m_slackAuth;
    std::unique_ptr<GitHubAuth> m_gitHubAuth;
    WorkToolSignInsStandIn m_signIns;
    // Declared last so that it is destroyed first even if the cleanup did not run: it holds the
    // addresses of m_serviceClock and m_signIns.
    std::unique_ptr<AppStore> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_integrations_qml, Setup)

#include "setup.moc"

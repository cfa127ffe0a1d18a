// The views' Quick Tests: a store on the stand-in (plenwick-devserver on a free
// port, its control API on), with an account client and calendar sign-ins
// whose "browser" follows the consent page's redirects, installed as QML's
// Store; and a few hooks the tests call as ViewsTest (sign in and out, the
// stand-in's reset links, knobs and connection states, the kit's motion and
// appearance, the main window's opener).

#include "BrowserStandIn.h"
#include "DevServerProcess.h"
#include "LoopbackPorts.h"
#include "QuickTestTeardown.h"
#include "RunFolders.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/SyncStream.h"
#include "Services/Slack/SlackAuth.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStoreSetup.h"
#include "Store/Connections/BrokerSignIns.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/ProviderCalendarWriters.h"
#include "Support/AppActions.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ProviderRoots.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Kit/PlainToolTips.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"
#include "Views/Onboarding/Steps/OnboardingLinearSetupModel.h"
#include "WorkToolSignInsStandIn.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The wall clock moved by an offset a test sets, with the system's timers: the
// store's day and time become the test's while waits still take real time.
class ShiftedClock final : public async::Clock {
public:
    void setNow(const QDateTime& now) { m_offset = system().now().msecsTo(now); }
    // Time passes at once for what the store measures (its now and its
    // elapsed time); the timers keep to real time.
    void move(std::chrono::milliseconds by) {
        m_offset += by.count();
        m_elapsed += by;
    }
    QDateTime now() const override { return system().now().addMSecs(m_offset); }
    std::chrono::milliseconds elapsed() const override { return system().elapsed() + m_elapsed; }
    TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> fire) override {
        return system().startTimer(delay, std::move(fire));
    }
    TimerId startPreciseTimer(std::chrono::milliseconds delay, std::function<void()> fire) override {
        return system().startPreciseTimer(delay, std::move(fire));
    }
    void stopTimer(TimerId id) override { system().stopTimer(id); }

private:
    qint64 m_offset = 0;
    std::chrono::milliseconds m_elapsed{0};
};

}  // namespace

class ViewsTestHooks : public QObject {
    Q_OBJECT
    // The stand-in and the Secret Service are there: the tests that sign in can run.
    Q_PROPERTY(bool serverReady READ serverReady CONSTANT)
    Q_PROPERTY(int mainWindowOpened READ mainWindowOpened NOTIFY mainWindowOpenedChanged)
    // The stand-in's address, for views that talk to the server on their own.
    Q_PROPERTY(QUrl serverURL READ serverURL CONSTANT)
public:
    DevServerProcess server;
    BrowserStandIn browser;
    std::unique_ptr<AuthClient> auth;
    AppStore* store = nullptr;
    ShiftedClock* clock = nullptr;
    QByteArray userBearer;
    bool ready = false;
    int opened = 0;

    bool serverReady() const { return ready; }
    QUrl serverURL() const { return ready ? server.baseUrl() : QUrl(); }
    int mainWindowOpened() const { return opened; }
    void noteMainWindowOpened() {
        ++opened;
        emit mainWindowOpenedChanged();
    }

    // Empties the stand-in (fast password hashing, consent given at once).
    Q_INVOKABLE bool resetServer() {
        return ready && server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
    }
    Q_INVOKABLE bool setKnobs(const QVariantMap& knobs) {
        return ready && server.postJson(u"/_dev/knobs"_s, QJsonObject::fromVariantMap(knobs)).status == 200;
    }
    Q_INVOKABLE bool createUser(const QString& email, const QString& password) {
        if (!ready) return false;
        const auto reply = server.postJson(u"/_dev/users"_s, {{"email", email}, {"password", password}});
        if (reply.status / 100 != 2) return false;
        userBearer = "Bearer " + reply.json.toObject().value("accessToken").toString().toUtf8();
        return true;
    }
    // Signs in through the store, as the sign-in form does.
    Q_INVOKABLE void signIn(const QString& email, const QString& password) {
        if (store) async::detach(store->signIn(email, password), lcStore, u"Sign-in"_s);
    }
    // Sets the stand-in's status of the last created user's `kind` connection
    // to `externalId` ("needs_reauth" for a lapsed grant, "active").
    Q_INVOKABLE bool setConnectionStatus(const QString& kind, const QString& externalId, const QString& status) {
        if (!ready || userBearer.isEmpty()) return false;
        const auto list = server.request("GET", u"/v1/providers"_s, {}, {{"Authorization", userBearer}});
        for (const QJsonValue v : list.json.toObject().value("connections").toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value("provider").toString() != kind ||
                c.value("externalId").toString().compare(externalId, Qt::CaseInsensitive) != 0)
                continue;
            return server.postJson(u"/_dev/connections/%1/status"_s.arg(c.value("id").toString()), {{"status", status}})
                           .status /
                       100 ==
                   2;
        }
        return false;
    }
    // The messages the stand-in's contact endpoint kept: [{name, email, topic, message}].
    Q_INVOKABLE QVariantList contactMessages() {
        if (!ready) return {};
        return server.request("GET", u"/_dev/contact"_s).json.toObject().value(u"messages"_s).toArray().toVariantList();
    }
    // The last reset link the stand-in sent to `email`, or "".
    Q_INVOKABLE QString resetLink(const QString& email) {
        const auto reply = server.request("GET", u"/_dev/reset-token?email="_s + QUrl::toPercentEncoding(email));
        return reply.status == 200 ? reply.json.toObject().value("link").toString() : QString();
    }
    // Signs out through the store (as the menu command does).
    Q_INVOKABLE void signOut() {
        if (store) async::detach(store->signOut(), lcStore, u"Sign-out"_s);
    }
    // Whether the Google sign-in's loopback port is free (another program may hold it).
    Q_INVOKABLE bool googlePortFree() const {
        QTcpServer probe;
        return probe.listen(QHostAddress(QHostAddress::LocalHost), AuthClient::googleCallbackPort);
    }
    Q_INVOKABLE int browserOpened() const { return int(browser.opened.size()); }
    Q_INVOKABLE void setFollowConsent(bool follow) { browser.followConsent = follow; }
    // Goes to the last page the program opened, as the user would in the browser.
    Q_INVOKABLE void followOpened() {
        if (!browser.opened.isEmpty()) browser.visit(browser.opened.last());
    }

    // Marks `email` busy on the stand-in's free/busy from `start` to `end`.
    Q_INVOKABLE bool setBusy(const QString& email, const QDateTime& start, const QDateTime& end) {
        const QJsonArray ranges{
            QJsonObject{{"start", start.toUTC().toString(Qt::ISODate)}, {"end", end.toUTC().toString(Qt::ISODate)}}};
        return ready && server.postJson(u"/_dev/sim/busy"_s, {{"email", email}, {"ranges", ranges}}).status / 100 == 2;
    }
    // The requests the stand-in recorded whose path ends with `suffix`: method, path and body.
    Q_INVOKABLE QVariantList requestsTo(const QString& method, const QString& suffix) {
        QVariantList found;
        if (!ready) return found;
        const auto reply = server.request("GET", u"/_dev/requests?since=0"_s);
        for (const QJsonValue v : reply.json.toObject().value(u"requests"_s).toArray()) {
            const QJsonObject r = v.toObject();
            const QString path = r.value(u"path"_s).toString().section(u'?', 0, 0);
            if (r.value(u"method"_s).toString() == method && path.endsWith(suffix)) found << r.toVariantMap();
        }
        return found;
    }

    // The stand-in's events of a calendar account ("google" or "microsoft"), as
    // its simulator holds them: [{id, summary, attendees, calendarId, …}].
    Q_INVOKABLE QVariantList simEvents(const QString& provider, const QString& account) {
        if (!ready) return {};
        const auto reply = server.request("GET", u"/_dev/sim/events?provider=%1&account=%2"_s.arg(
                                                     QString::fromLatin1(QUrl::toPercentEncoding(provider)),
                                                     QString::fromLatin1(QUrl::toPercentEncoding(account))));
        return reply.json.toObject().value(u"events"_s).toArray().toVariantList();
    }

    // Seeds the stand-in's sample assistant day (needs-you items, handled
    // items, reads and proposals) for `email` on `date`, in this machine's zone.
    Q_INVOKABLE bool seedAssistantDay(const QString& email, const QDate& date) {
        return ready && server.postJson(u"/_dev/assistant/sample-day"_s,
                                        {{"user", email},
                                         {"date", date.toString(Qt::ISODate)},
                                         {"tz", QString::fromUtf8(QTimeZone::systemTimeZoneId())}})
                                    .status /
                                100 ==
                            2;
    }

    // Puts `actions` (wire objects) among `email`'s assistant actions of `date`.
    Q_INVOKABLE bool seedAssistantActions(const QString& email, const QDate& date, const QVariantList& actions) {
        return ready &&
               server.postJson(u"/_dev/assistant/actions"_s, {{"user", email},
                                                              {"date", date.toString(Qt::ISODate)},
                                                              {"actions", QJsonArray::fromVariantList(actions)}})
                           .status /
                       100 ==
                   2;
    }

    // Sets the store's current time (and so its today); time then runs on from there.
    Q_INVOKABLE void setNow(const QDateTime& now) {
        if (!store || !clock) return;
        clock->setNow(now);
        store->setNow(clock->now());
        store->scheduleClock();
    }

    // Moves the store's clock on by `ms` without waiting (see ShiftedClock::move).
    Q_INVOKABLE void moveClock(int ms) {
        if (!store || !clock) return;
        clock->move(std::chrono::milliseconds(ms));
        store->setNow(clock->now());
    }

    // The program's debug log as it stands, for a failing test's message.
    Q_INVOKABLE QStringList debugLog() const { return DebugLog::shared().lines(); }

    Q_INVOKABLE void setAppearance(const QString& raw) {
        KitAppearance::instance().apply(raw == u"dark" ? Appearance::dark : Appearance::light);
    }
    Q_INVOKABLE void setReduceMotion(bool reduce) { KitAppearance::instance().setReduceMotionOverride(reduce); }

signals:
    void mainWindowOpenedChanged();
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        runfolders::useFolder(m_dir.path());
        // The views' user defaults (the rail open or not) never reach this machine's.
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
        // Entrances run fast and plain unless a test is about motion.
        KitAppearance::instance().setReduceMotionOverride(true);
        AppActions::setOpenMainWindow([this] { m_hooks.noteMainWindowOpened(); });

        const QString prefix = u"tst_views_qml.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        m_prefix = prefix;
        m_hooks.ready = secretServiceAvailable() && m_hooks.server.start();
        const QUrl base = m_hooks.ready ? m_hooks.server.baseUrl() : QUrl(u"http://127.0.0.1:9"_s);
        m_hooks.auth = std::make_unique<AuthClient>(base);
        m_hooks.auth->setKeychainPrefixForTesting(prefix);
        m_hooks.auth->setUrlOpener(m_hooks.browser.opener());
        const QPointer<AuthClient> auth(m_hooks.auth.get());
        SyncAPI api(
            base, [auth] { return auth->accessToken(); },
            [auth](QString rejected) { return auth->renewAccessToken(std::move(rejected)); });
        // Calendar accounts connect through the broker on the stand-in, their
        // consent pages opened in the same stand-in browser.
        m_providers.emplace(
            base, [auth] { return auth->accessToken(); },
            [auth](QString rejected) { return auth->renewAccessToken(std::move(rejected)); });
        SignInSetup signIn{.providers = *m_providers,
                           .openBrowser = m_hooks.browser.opener(),
                           .keychainPrefix = prefix};
        m_google = std::make_unique<GoogleAuth>(signIn);
        // Its own port, never the fixed one another test may hold.
        QTcpServer probe;
        probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
        signIn.port = probe.serverPort();
        probe.close();
        m_microsoft = std::make_unique<MicrosoftAuth>(signIn);
        const auto own = [&signIn] {
            SignInSetup s = signIn;
            s.port = freePort();
            return s;
        };
        m_linear = std::make_unique<LinearAuth>(own());
        m_slack = std::make_unique<SlackAuth>(own(), ProviderRoots::root(ProviderRoots::Service::slack, base));
        m_gitHub = std::make_unique<GitHubAuth>(own());
        m_workTools.linear = m_linear.get();
        m_workTools.slack = m_slack.get();
        m_workTools.gitHub = m_gitHub.get();
        // The first run's Linear panel reads the stand-in's Linear.
        OnboardingLinearSetupModel::useClient(
            {m_linear.get(), ProviderRoots::root(ProviderRoots::Service::linear, base)});
        m_signIns = std::make_unique<BrokerSignIns>(m_google.get(), m_microsoft.get(), &*m_providers);
        m_poller = std::make_unique<BrokerPoller>(*m_providers);
        // Events made in the program go to the stand-in's Google calendars.
        GoogleAuth* google = m_google.get();
        m_writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token = [google](QString email) { return google->accessToken(email); },
                       .root = ProviderRoots::root(ProviderRoots::Service::googleCalendar, base)}});
        m_store = std::make_unique<AppStore>(AppStore::Setup{.server = api,
                                                             .clock = &m_wallClock,
                                                             .serviceClock = &m_serviceClock,
                                                             .auth = m_hooks.auth.get(),
                                                             .ports = {.calendarWriters = m_writers.get(),
                                                                       .providerPoller = m_poller.get(),
                                                                       .calendarSignIns = m_signIns.get(),
                                                                       .workToolSignIns = &m_workTools}});
        m_store->sync().setKeychainPrefixForTesting(prefix);
        m_hooks.store = m_store.get();
        m_hooks.clock = &m_wallClock;
        AppStore::registerForQml(m_store.get());
        // In its running shape, as the program starts it: what waits for the
        // launch's reads (the tasks' calendar blocks among them) runs here too.
        m_store->launch(m_systemEvents);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        engine->rootContext()->setContextProperty(u"ViewsTest"_s, &m_hooks);
        kit::makeToolTipsPlain(*engine);
        pk::installAssistantGlyph(*engine);
    }

    void cleanupTestCase() {
        deleteWhatQmlLetGo();
        // Items a test dropped last (a window, columns of a mode switch) are
        // deleted now: left to the application's own end they would lay out
        // their text without a font database.
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_store) m_store->stream().stop();
        m_store.reset();
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::sessionAccount));
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::tokensAccount));
        m_signIns.reset();
        OnboardingLinearSetupModel::useClient({});
        m_workTools = {};
        m_linear.reset();
        m_slack.reset();
        m_gitHub.reset();
        m_poller.reset();
        m_writers.reset();
        m_microsoft.reset();
        m_google.reset();
        AppActions::setOpenMainWindow({});
        Persistence::Testing::reset();
        UserDefaults::useFileForTesting(QString());
    }

private:
    QTemporaryDir m_dir;
    QString m_prefix;
    // The stream's waits and the sync engine's timers: never moved, so no delayed push comes.
    async::ManualClock m_serviceClock;
    ShiftedClock m_wallClock;
    ViewsTestHooks m_hooks;
    std::optional<ProviderClient> m_providers;
    std::unique_ptr<GoogleAuth> m_google;
    std::unique_ptr<MicrosoftAuth> m_microsoft;
    std::unique_ptr<BrokerSignIns> m_signIns;
    WorkToolSignInsStandIn m_workTools;
    std::unique_ptr<LinearAuth> m_linear;
    std::unique_ptr<SlackAuth> m_slack;
    std::unique_ptr<GitHubAuth> m_gitHub;
    std::unique_ptr<BrokerPoller> m_poller;
    std::unique_ptr<ProviderCalendarWriters> m_writers;
    ManualSystemEvents m_systemEvents;
    std::unique_ptr<AppStore> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_views_qml, Setup)

#include "setup.moc"

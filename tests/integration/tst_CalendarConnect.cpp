// Connecting calendar accounts through the store, end to end against the
// stand-in: the connect task, the Google and Outlook flows with the consent
// page, reconnecting, the late Google tab, removing an account; and the mirror
// of the server's connection list over answers a small local server gives.
#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "ClosedPort.h"
#include "DevServerProcess.h"
#include "HttpResponder.h"
#include "LoopbackPorts.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Connections/BrokerSignIns.h"
#include "Store/Connections/Connections.h"
#include "Store/Ports/ReauthNotifications.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/BrokerRemovals.h"
#include "StoreFixture.h"
#include "Support/AppPaths.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_CalendarConnect {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Each flow goes through the stand-in server and a simulated browser; on a
// loaded machine that can take longer than QTRY's default five seconds.
constexpr int kWaitMs = 20000;

// Takes the place of the desktop notifications and writes each call as one line of text, so a test
// can compare what was posted and withdrawn, and in which order. The stored address appears in the
// id, which lets a test see the letter case the store used.
class NotifierLog final : public ports::ReauthNotifications {
public:
    QStringList calls;
    void notifyReauthNeeded(const QString& id, const QString& title, const QString& detail) override {
        calls << u"notify %1 %2 / %3"_s.arg(id, title, detail);
    }
    void clearReauthNotification(const QString& id) override { calls << u"clear "_s + id; }
};

QString describe(const ConnectOutcome& o) {
    static const char* const results[] = {"connected", "failed", "cancelled"};
    QString line = json::rawValue(o.flow) + u' ' + QString::fromLatin1(results[int(o.result.kind())]);
    if (!o.result.text().isEmpty()) line += u' ' + o.result.text();
    return line;
}

GoogleAccount account(const QString& email, CalendarProvider provider = CalendarProvider::google) {
    GoogleAccount a;
    a.email = email;
    a.name = email.section(u'@', 0, 0);
    a.addedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    a.provider = provider;
    return a;
}

}  // namespace

// One server process serves the whole class. It is reset in init, which also makes a new user, and
// each test then builds its own World against it. Anything the process shares, such as the data
// folder and the deferred removals, has to be put back in init as well.
class TestCalendarConnect : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    QString m_userId;
    QString m_access;
    int m_run = 0;
    // Drawn once per run of the program: twelve hex digits of a new UUID. Keychain entries outlive
    // the process, so the random part keeps one run from reading what another one left behind.
    const QString m_prefix = u"tst_CalendarConnect.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));

    // One store wired to a broker at `base`, with sign-ins whose browser is `browser`.
    struct World {
        async::ManualClock clock;
        async::ManualClock serviceClock;
        // Declared ahead of the sign-ins, which are given its opener. Members are destroyed in
        // reverse order, so the browser is still there while the sign-ins go.
        BrowserStandIn browser;
        std::unique_ptr<GoogleAuth> google;
        std::unique_ptr<MicrosoftAuth> microsoft;
        std::unique_ptr<BrokerSignIns> signIns;
        std::unique_ptr<BrokerRemovals> removals;
        std::unique_ptr<BrokerPoller> poller;
        // The store is given a plain pointer to this, as it is to the clocks, the sign-ins, the
        // removals and the poller. All of them are declared before the store, so they exist for as
        // long as it does.
        NotifierLog notifier;
        std::unique_ptr<AppStore> store;
        // Filled by a slot connected to the store. This list and the one below are declared after
        // the store and would be destroyed before it, so the destructor resets the store by hand
        // while both are still alive.
        QStringList outcomes;
        // "connecting google", "connecting none", in order.
        QStringList flags;

        Connections& part() const { return *store->connectionsPart(); }
        // Compares the address exactly, letter case included, unlike the matching the store does
        // when an account is connected again.
        bool has(const QString& email) const {
            const QList<GoogleAccount> accounts = store->accounts();
            return std::any_of(accounts.cbegin(), accounts.cend(),
                               [&](const GoogleAccount& a) { return a.email == email; });
        }
        // The order matters: the live stream is stopped first, then the store goes while its ports
        // and the two lists still exist, and then a few rounds of the event loop let work that was
        // already posted run out. The store can be null if building the World stopped half way.
        ~World() {
            if (store) store->stream().stop();
            store.reset();
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        }
    };

    // Both callbacks return the same token, whatever argument the second one gets, so a broker
    // that refuses the token once gets the same one again. The token is captured by value: init
    // replaces m_access for the next test, and a client keeps the one of the user it was made for.
    ProviderClient broker(const QString& base) const {
        const QString token = m_access;
        return ProviderClient(
            QUrl(base), [token]() -> QCoro::Task<QString> { co_return token; },
            [token](QString) -> QCoro::Task<QString> { co_return token; });
    }

    std::unique_ptr<World> makeWorld(const QString& brokerBase = {}, const QString& removalsBase = {}) {
        auto w = std::make_unique<World>();
        const QString base = brokerBase.isEmpty() ? m_server.baseUrl().toString() : brokerBase;
        SignInSetup setup;
        setup.providers = broker(base);
        setup.openBrowser = w->browser.opener();
        setup.keychainPrefix = m_prefix;
        w->google = std::make_unique<GoogleAuth>(setup);
        // Set after the Google sign-in has been built, so only the Microsoft one is given this
        // port. A new one is picked for each World.
        setup.port = freePort();
        w->microsoft = std::make_unique<MicrosoftAuth>(setup);
        const ProviderClient providers = broker(base);
        w->signIns = std::make_unique<BrokerSignIns>(w->google.get(), w->microsoft.get(), &providers);
        w->removals = std::make_unique<BrokerRemovals>(
            broker(removalsBase.isEmpty() ? m_server.baseUrl().toString() : removalsBase));
        w->poller = std::make_unique<BrokerPoller>(broker(m_server.baseUrl().toString()));
        w->store = std::make_unique<AppStore>(
            AppStore::Setup{.server = storefixture::clientWithToken(m_server.baseUrl(), m_access),
                            .clock = &w->clock,
                            .serviceClock = &w->serviceClock,
                            .ports = {.providers = w->removals.get(),
                                      .providerPoller = w->poller.get(),
                                      .calendarSignIns = w->signIns.get(),
                                      .reauthNotifications = &w->notifier}});
        // The user id is part of the prefix, so the entries of one test's user stay apart from
        // those of the next, which share the run's random prefix.
        w->store->sync().setKeychainPrefixForTesting(m_prefix + m_userId + u'.');
        // The slots keep the World's address rather than the local unique_ptr, which is gone once
        // this function returns. Moving the unique_ptr to the caller does not move the World
        // itself, so the address stays right.
        World* raw = w.get();
        // The signal also comes when the outcome is taken away again; only a present outcome is
        // written down, so the list holds one line per report.
        connect(w->store.get(), &AppStore::connectOutcomeChanged, this, [raw] {
            if (raw->store->connectOutcome()) raw->outcomes << describe(*raw->store->connectOutcome());
        });
        connect(w->store.get(), &AppStore::connectingChanged, this, [raw] {
            const auto& flow = raw->store->connecting();
            raw->flags << u"connecting "_s + (flow ? json::rawValue(*flow) : u"none"_s);
        });
        // The session comes last, once the slots are connected and the keychain prefix is set, so
        // whatever it starts is recorded and uses the test's own entries. Its user is the one
        // whose token the clients carry.
        UserSession session;
        session.sub = m_userId;
        session.email = u"owner@example.com"_s;
        session.signedInAt = w->clock.now();
        w->store->setSession(session);
        return w;
    }

    // A check that fails in here marks the test as failed but returns only from this helper, so
    // the caller goes on to its next line.
    void setKnobs(const QJsonObject& knobs) {
        const auto reply = m_server.postJson(u"/_dev/knobs"_s, knobs);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }
    // Decides who the consent page signs in for the flow, "google" or "microsoft". The name is
    // "Ann Lee" for every address; connectGoogleAgain looks for it as the new name.
    void consentAs(const QString& flow, const QString& email) {
        setKnobs({{"consentIdentity", QJsonObject{{flow, QJsonObject{{"email", email}, {"name", "Ann Lee"}}}}}});
    }
    QJsonArray connectionsOnServer() const {
        return m_server.request("GET", u"/v1/providers"_s, {}, {{"Authorization", "Bearer " + m_access.toUtf8()}})
            .json.toObject()
            .value("connections")
            .toArray();
    }
    QStringList serverConnections() const {
        QStringList out;
        for (const QJsonValue v : connectionsOnServer())
            out << v.toObject().value("provider").toString() + u' ' + v.toObject().value("externalId").toString();
        out.sort();
        return out;
    }
    // Fills the consent form the stand-in shows and sends it, as the page itself would.
    std::shared_ptr<BrowserStandIn::Visit> decide(BrowserStandIn& browser, const QString& decision,
                                                  const QString& email) {
        // Answers the page opened last, so a page must have been opened before this is called. The
        // state has to be sent back exactly as it stands in that page's address, because it is
        // what ties the decision to the flow that is waiting.
        const QUrl consent = browser.opened.last();
        QUrlQuery form;
        form.addQueryItem(u"state"_s, QUrlQuery(consent).queryItemValue(u"state"_s));
        form.addQueryItem(u"email"_s, email);
        form.addQueryItem(u"decision"_s, decision);
        return browser.submit(consent, form, u"http://127.0.0.1:%1"_s.arg(m_server.port()).toUtf8());
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, and it comes before the server is
        // started. The sign-ins and the store keep entries in the keychain, so nothing here can
        // run without one.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        // With autoConsent on, a visit to the consent page completes the flow by itself. The tests
        // that have to decide, or to act while the page is open, switch it off and send the form
        // through decide.
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}}));
        const auto user = m_server.postJson(u"/_dev/users"_s, {{"email", "owner@example.com"}});
        QCOMPARE(user.status, 201);
        m_access = user.json.toObject().value("accessToken").toString();
        m_userId = user.json.toObject().value("user").toObject().value("id").toString();
        // Each test's store starts from an empty local store, not the last one's feed: the
        // last test's writes still waiting in the queue (its sync cursor among them) land in
        // its own folder, or the next store would read them back.
        Persistence::flushAll();
        // init runs before each data row too, so the "allow" and "deny" rows of connectGoogle get
        // a folder each, such as test1 and test2.
        AppPaths::setDataDirectoryForTesting(m_dir.filePath(u"test%1"_s.arg(++m_run)));
        // A refresh sends the removals that were put off, so one left by an earlier test would be
        // sent in this one. removeAccount also compares the whole list.
        Persistence::setDeferredRemovals({});
        async::resetUnobservedFailures();
    }

    // The count is set to zero in init, so what is found here comes from this test. It catches a
    // background task that failed without making any of the test's own checks fail.
    void cleanup() { QCOMPARE(async::unobservedFailures(), 0); }

    // Allow connects the account, reports it and brings its calendars in;
    // Deny ends the flow as cancelled and changes nothing.
    void connectGoogle_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allow") << true;
        QTest::newRow("deny") << false;
    }
    void connectGoogle() {
        QFETCH(bool, allow);
        setKnobs({{"autoConsent", false}});
        consentAs(u"google"_s, u"ann.lee@acme.example"_s);
        auto w = makeWorld();
        // Put there to be seen later: a successful connect has to clear it, and a denied one has
        // to leave it as it is.
        w->store->setLastError(u"an older failure"_s);
        w->store->startGoogleConnect();
        // Checked with no turn of the event loop in between: the busy flag and the name of the
        // flow have to be set before the call returns, or a second click could still get through.
        QVERIFY(w->store->isSigningIn());
        QCOMPARE(w->part().property("connecting").toString(), u"google"_s);
        QTRY_COMPARE_WITH_TIMEOUT(w->browser.visits.size(), size_t(1), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(w->browser.visits.front()->done, kWaitMs);

        const auto tab = decide(w->browser, allow ? u"allow"_s : u"deny"_s, u"ann.lee@acme.example"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        // The flow ends in the store and the tab gets its closing page separately, so each is
        // waited for. The page's text, checked below, is complete only once the visit is done.
        QTRY_VERIFY_WITH_TIMEOUT(tab->done, kWaitMs);
        QCOMPARE(w->store->connecting(), std::nullopt);
        QCOMPARE(w->flags, (QStringList{u"connecting google"_s, u"connecting none"_s}));
        if (allow) {
            QCOMPARE(w->outcomes, QStringList{u"google connected ann.lee@acme.example"_s});
            QCOMPARE(w->store->lastError(), std::nullopt);
            QCOMPARE(w->store->accounts().size(), 1);
            const GoogleAccount a = w->store->accounts().first();
            QCOMPARE(a.email, u"ann.lee@acme.example"_s);
            QCOMPARE(a.provider, CalendarProvider::google);
            QVERIFY(a.isEnabled);
            QCOMPARE(serverConnections(), QStringList{u"google ann.lee@acme.example"_s});
            // The poll and the refresh brought the account's calendars in.
            QVERIFY(!w->store->calendars().isEmpty());
            for (const GCalendar& c : w->store->calendars()) QCOMPARE(c.accountEmail, u"ann.lee@acme.example"_s);
            QVERIFY(tab->body.contains(u"Google Calendar is connected."_s));
        } else {
            QCOMPARE(w->outcomes, QStringList{u"google cancelled"_s});
            QCOMPARE(w->store->lastError(), std::optional(u"an older failure"_s));
            QVERIFY(w->store->accounts().isEmpty());
            QVERIFY(serverConnections().isEmpty());
        }
        QVERIFY(w->part().isConnectIdle());
    }

    // An account already listed (another letter case) stays one record, named
    // anew and switched on.
    void connectGoogleAgain() {
        consentAs(u"google"_s, u"ann.lee@acme.example"_s);
        auto w = makeWorld();
        // The stored record differs from what the sign-in returns in every respect under test: the
        // letter case of the address, the name ("Ann.Lee" against "Ann Lee"), the switch and the
        // flag.
        GoogleAccount old = account(u"Ann.Lee@Acme.example"_s);
        old.isEnabled = false;
        old.needsReauth = true;
        w->store->setAccounts({old});
        w->store->startGoogleConnect();
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        QCOMPARE(w->outcomes, QStringList{u"google connected ann.lee@acme.example"_s});
        QCOMPARE(w->store->accounts().size(), 1);
        const GoogleAccount a = w->store->accounts().first();
        // The stored spelling stays, although the report above uses the one from the sign-in.
        // Taking over the new spelling would change the id that notices are filed under, which
        // contains the address.
        QCOMPARE(a.email, u"Ann.Lee@Acme.example"_s);
        QCOMPARE(a.name, u"Ann Lee"_s);
        QVERIFY(a.isEnabled);
        // The refresh after the connect mirrored the server's status: the grant works.
        QVERIFY(!a.needsReauth);
    }

    void connectOutlook() {
        consentAs(u"microsoft"_s, u"Bo.Chen@Contoso.example"_s);
        auto w = makeWorld();
        // The number of the last request before the flow starts. Asking later for the requests
        // since then leaves out what building the World had already sent by this point.
        const qint64 since =
            m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
        w->store->startMicrosoftConnect();
        QCOMPARE(w->part().property("connecting").toString(), u"microsoft"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        QCOMPARE(w->outcomes, QStringList{u"microsoft connected bo.chen@contoso.example"_s});
        QCOMPARE(w->store->accounts().size(), 1);
        QCOMPARE(w->store->accounts().first().provider, CalendarProvider::microsoft);
        QCOMPARE(serverConnections(), QStringList{u"microsoft bo.chen@contoso.example"_s});
        QStringList paths;
        for (const QJsonValue v : m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since))
                                      .json.toObject()
                                      .value("requests")
                                      .toArray())
            paths << v.toObject().value("method").toString() + u' ' + v.toObject().value("path").toString();
        // The @ may stand in the path as it is or as %40; both name the same account, so either is
        // accepted. What matters is that the new connection was polled.
        QVERIFY2(paths.contains(u"POST /v1/providers/microsoft/bo.chen@contoso.example/poll"_s) ||
                     paths.contains(u"POST /v1/providers/microsoft/bo.chen%40contoso.example/poll"_s),
                 qPrintable(paths.join(u'\n')));
    }

    // An Outlook address already connected as Google: refused with the address
    // named, the new server connection forgotten, the list as it was.
    void outlookAddressAlreadyGoogle() {
        consentAs(u"microsoft"_s, u"ann.lee@acme.example"_s);
        auto w = makeWorld();
        // Stored with capitals while the sign-in returns small letters, so the clash is found only
        // if addresses are compared without regard to case.
        w->store->setAccounts({account(u"Ann.Lee@acme.example"_s)});
        w->store->startMicrosoftConnect();
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        const QString text =
            u"ann.lee@acme.example is already connected as a Google account. Remove it there first "
            u"to connect it through Outlook."_s;
        QCOMPARE(w->outcomes, QStringList{u"microsoft failed "_s + text});
        QCOMPARE(w->store->lastError(), std::optional(text));
        QCOMPARE(w->store->accounts(), QList<GoogleAccount>{account(u"Ann.Lee@acme.example"_s)});
        // Read without waiting, so the flow must have had the server drop the new connection
        // before it lowers the busy flag.
        QVERIFY(serverConnections().isEmpty());
    }

    // Reconnecting clears the flag and withdraws the notice that was posted
    // under the stored address, even when the sign-in returns it in another case.
    void reconnectClearsFlagAndNotice() {
        consentAs(u"google"_s, u"ada@example.test"_s);
        auto w = makeWorld();
        GoogleAccount stored = account(u"Ada@Example.test"_s);
        stored.isEnabled = false;
        w->store->setAccounts({stored});
        const ReauthNeed need = Connections::reauthNeed(stored);
        QList<GoogleAccount> flagged = w->store->accounts();
        flagged[0].needsReauth = true;
        w->store->setAccounts(flagged);
        w->part().setReauth(need, true, false);
        QCOMPARE(w->store->notices().size(), 1);
        QCOMPARE(w->part().reauthNeeds(), QList<ReauthNeed>{need});
        // The notice inside the app is there at once, but the one for the desktop comes later and
        // has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(w->notifier.calls,
                                  QStringList{u"notify google|Ada@Example.test Google Calendar / Ada@Example.test"_s},
                                  kWaitMs);

        w->store->startReconnect(need.id);
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        QCOMPARE(w->outcomes, QStringList{u"google connected ada@example.test"_s});
        QCOMPARE(w->store->accounts().size(), 1);
        QVERIFY(!w->store->accounts().first().needsReauth);
        // A reconnect leaves the switch alone.
        QVERIFY(!w->store->accounts().first().isEnabled);
        QVERIFY(w->store->notices().isEmpty());
        QVERIFY(w->part().reauthNeeds().isEmpty());
        QCOMPARE(w->notifier.calls.last(), u"clear google|Ada@Example.test"_s);
        // The hint went to the consent page.
        QCOMPARE(QUrlQuery(w->browser.opened.first()).queryItemValue(u"login_hint"_s, QUrl::FullyDecoded),
                 u"Ada@Example.test"_s);
        // The photo-scope check ran after the report.
        QVERIFY(!w->part().accountsNeedingPhotoReauth().contains(u"Ada@Example.test"_s));
    }

    // An Outlook account's reconnect runs the Outlook flow.
    void reconnectOutlookAccount() {
        consentAs(u"microsoft"_s, u"bo@contoso.example"_s);
        auto w = makeWorld();
        GoogleAccount stored = account(u"bo@contoso.example"_s, CalendarProvider::microsoft);
        stored.needsReauth = true;
        w->store->setAccounts({stored});
        w->part().setReauth(Connections::reauthNeed(stored), true, false);
        // Takes the address of any account, in spite of its name: the provider of the stored
        // record chooses the flow, so the next line finds "microsoft" running.
        w->store->startGoogleReconnect(u"bo@contoso.example"_s);
        QCOMPARE(w->part().property("connecting").toString(), u"microsoft"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        QCOMPARE(w->outcomes, QStringList{u"microsoft connected bo@contoso.example"_s});
        QVERIFY(!w->store->accounts().first().needsReauth);
        QVERIFY(w->store->notices().isEmpty());
    }

    // A second flow cancels the first and begins only once the first has ended.
    void secondFlowCancelsTheFirst() {
        consentAs(u"microsoft"_s, u"bo@contoso.example"_s);
        auto w = makeWorld();
        // The page is opened but not visited, which leaves the Google flow waiting for an answer
        // that does not come. It is switched back on before the second flow, which has to run to
        // its end.
        w->browser.followConsent = false;
        w->store->startGoogleConnect();
        QTRY_COMPARE_WITH_TIMEOUT(w->browser.opened.size(), 1, kWaitMs);
        w->browser.followConsent = true;
        w->store->startMicrosoftConnect();
        // Both conditions are needed. The busy flag drops for a moment between the two flows, as
        // the "connecting none" in the middle of the flags shows, so waiting for it alone could
        // stop after the first one.
        QTRY_VERIFY_WITH_TIMEOUT(w->outcomes.size() == 2 && !w->store->isSigningIn(), 20000);
        QCOMPARE(w->outcomes, (QStringList{u"google cancelled"_s, u"microsoft connected bo@contoso.example"_s}));
        QCOMPARE(w->flags, (QStringList{u"connecting google"_s, u"connecting none"_s, u"connecting microsoft"_s,
                                        u"connecting none"_s}));
        QCOMPARE(serverConnections(), QStringList{u"microsoft bo@contoso.example"_s});
    }

    // The same flow twice in a row, and a Cancel.
    void startingAgainAndCancelling() {
        auto w = makeWorld();
        w->browser.followConsent = false;
        w->store->cancelConnect();  // nothing runs: nothing happens
        QVERIFY(w->outcomes.isEmpty());
        w->store->startGoogleConnect();
        QTRY_COMPARE_WITH_TIMEOUT(w->browser.opened.size(), 1, kWaitMs);
        w->store->startGoogleConnect();
        // The second page opens only once the first flow has ended, so after this wait the
        // cancelled report is already in the list and can be compared without waiting again.
        QTRY_COMPARE_WITH_TIMEOUT(w->browser.opened.size(), 2, kWaitMs);
        QCOMPARE(w->outcomes, QStringList{u"google cancelled"_s});
        QVERIFY(w->store->isSigningIn());
        w->store->cancelConnect();
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), kWaitMs);
        QCOMPARE(w->outcomes, (QStringList{u"google cancelled"_s, u"google cancelled"_s}));
        w->store->cancelConnect();  // a finished task: nothing more
        QCOMPARE(w->outcomes.size(), 2);
    }

    // Another sign-in holding the busy flag: a flow does nothing and reports nothing.
    void busyFlagLeavesEverythingAlone() {
        auto w = makeWorld();
        // Plays the part of the other sign-in. Nobody lowers the flag in this test, so the wait
        // below is on the connect task being idle; a wait for isSigningIn to drop would run into
        // its time limit.
        w->store->setIsSigningIn(true);
        w->store->setLastError(u"kept"_s);
        w->store->startGoogleConnect();
        QTRY_VERIFY_WITH_TIMEOUT(w->part().isConnectIdle(), kWaitMs);
        QVERIFY(w->outcomes.isEmpty());
        QVERIFY(w->flags.isEmpty());
        QVERIFY(w->browser.opened.isEmpty());
        QCOMPARE(w->store->lastError(), std::optional(u"kept"_s));
    }

    // The tab of a cancelled flow comes back: the account is taken in and reported;
    // a Google flow running then ends without a report of its own.
    void lateGoogleTab_data() {
        QTest::addColumn<bool>("anotherFlowRuns");
        QTest::newRow("no flow running") << false;
        QTest::newRow("another Google flow running") << true;
    }
    void lateGoogleTab() {
        QFETCH(bool, anotherFlowRuns);
        consentAs(u"google"_s, u"late@acme.example"_s);
        auto w = makeWorld();
        w->browser.followConsent = false;
        w->store->startGoogleConnect();
        QTRY_COMPARE_WITH_TIMEOUT(w->browser.opened.size(), 1, kWaitMs);
        // Kept because its state belongs to the first flow. Both branches below end that flow as
        // cancelled, one by starting over and one by Cancel, and the address is visited only
        // afterwards.
        const QUrl firstConsent = w->browser.opened.first();
        if (anotherFlowRuns) {
            w->store->startGoogleConnect();
            QTRY_COMPARE_WITH_TIMEOUT(w->browser.opened.size(), 2, kWaitMs);
        } else {
            w->store->cancelConnect();
        }
        QTRY_COMPARE_WITH_TIMEOUT(w->outcomes, QStringList{u"google cancelled"_s}, kWaitMs);

        // A browser of its own, so the pages and visits counted in the World's browser stay those
        // of its flows.
        BrowserStandIn lateTab;
        const auto visit = lateTab.visit(firstConsent);
        QTRY_VERIFY_WITH_TIMEOUT(visit->done, kWaitMs);
        // Waits for the account, the end of the connect task and the end of the refresh. With a
        // second flow running the list below still has just two lines: that flow ends without
        // adding a third.
        QTRY_VERIFY_WITH_TIMEOUT(
            w->has(u"late@acme.example"_s) && w->part().isConnectIdle() && !w->store->isRefreshing(), 20000);
        QCOMPARE(w->outcomes, (QStringList{u"google cancelled"_s, u"google connected late@acme.example"_s}));
        QVERIFY(!w->store->isSigningIn());
        QVERIFY(!w->part().supersededGoogleConnect());
        QCOMPARE(serverConnections(), QStringList{u"google late@acme.example"_s});
    }

    // The user signs out while the consent page is open: the connection made
    // afterwards is not kept, here or on the server.
    void connectionAfterSignOutIsNotKept() {
        setKnobs({{"autoConsent", false}});
        consentAs(u"google"_s, u"ann@acme.example"_s);
        auto w = makeWorld();
        w->store->startGoogleConnect();
        // The consent page must have been loaded before the session ends, so that the sign-out
        // falls between the opening of the page and the decision.
        QTRY_VERIFY_WITH_TIMEOUT(!w->browser.visits.empty() && w->browser.visits.front()->done, kWaitMs);
        w->store->setSession(std::nullopt);
        decide(w->browser, u"allow"_s, u"ann@acme.example"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        const QString text = u"The account was connected after you signed out, so it was not added."_s;
        QCOMPARE(w->outcomes, QStringList{u"google failed "_s + text});
        QCOMPARE(w->store->lastError(), std::optional(text));
        QVERIFY(w->store->accounts().isEmpty());
        // Not waited for: by the time the flow reports its failure, the server must already have
        // dropped the connection that was made.
        QVERIFY(serverConnections().isEmpty());
    }

    // Removing an account: its events and calendars leave at once; the server
    // forgets it now, or on the next refresh when it cannot be reached.
    void removeAccount_data() {
        QTest::addColumn<bool>("serverReachable");
        QTest::newRow("server reachable") << true;
        QTest::newRow("server down at first") << false;
    }
    void removeAccount() {
        QFETCH(bool, serverReachable);
        consentAs(u"google"_s, u"gone@acme.example"_s);
        const ClosedPort closed;
        QString deadBase;
        if (!serverReachable) deadBase = u"http://127.0.0.1:%1"_s.arg(closed.port());
        auto w = makeWorld(deadBase);
        if (!serverReachable) {
            // Connected through the stand-in; the sign-outs go to a closed port.
            const auto connected =
                provideraccounts::connect(m_server, m_access.toUtf8(), u"google"_s, u"gone@acme.example"_s);
            QVERIFY(!connected.id.isEmpty());
            w->store->setAccounts({account(u"gone@acme.example"_s)});
            asynctest::run(w->poller->poll(ProviderKind::google, u"gone@acme.example"_s, {}));
            // A round asked for while another runs is dropped, and the round the accounts
            // started may have pulled before the poll's items were in: pull until they are.
            // Bounded by time, not by a count of rounds: on a loaded machine
            // rounds can end quicker than the poll's items settle.
            const QDeadlineTimer deadline(kWaitMs);
            while (w->store->calendars().isEmpty() && !deadline.hasExpired()) {
                QTRY_VERIFY_WITH_TIMEOUT(!w->store->isRefreshing(), kWaitMs);
                asynctest::run(w->store->refreshAll(true, false));
                if (w->store->calendars().isEmpty()) QTest::qWait(50);
            }
        } else {
            w->store->startGoogleConnect();
            QTRY_VERIFY_WITH_TIMEOUT(!w->store->isSigningIn(), 20000);
        }
        // This account is only in the local list and was never connected on the server. It shows
        // that the removal takes one account and not the list, and the server's own list can still
        // be expected to end up empty.
        w->store->setAccounts(w->store->accounts() << account(u"keep@acme.example"_s));
        // There must be something to remove: with no calendars or events, the loops after the
        // removal would find nothing and pass without testing anything.
        QVERIFY2(!w->store->calendars().isEmpty(),
                 qPrintable(u"no calendars; last error: "_s + w->store->lastError().value_or(u"none"_s) +
                            u"; events: "_s + QString::number(w->store->events().size())));
        QVERIFY(!w->store->events().isEmpty());
        const ReauthNeed need = Connections::reauthNeed(account(u"gone@acme.example"_s));
        w->part().setReauth(need, true, false);

        w->store->removeAccount(u"GONE@acme.example"_s);
        // At once, before any answer from the server.
        QCOMPARE(w->store->accounts().size(), 1);
        QCOMPARE(w->store->accounts().first().email, u"keep@acme.example"_s);
        // Other tests' accounts may still arrive with a feed pull: only the removed one is checked.
        QStringList left;
        for (const GCalendar& c : w->store->calendars())
            if (c.accountEmail.compare(u"gone@acme.example"_s, Qt::CaseInsensitive) == 0)
                left << c.accountEmail + u'|' + c.id;
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_s)));
        for (const CalendarEvent& e : w->store->events())
            QVERIFY(e.accountEmail.compare(u"gone@acme.example"_s, Qt::CaseInsensitive) != 0);
        QVERIFY(w->store->notices().isEmpty());

        if (serverReachable) {
            QTRY_VERIFY_WITH_TIMEOUT(serverConnections().isEmpty(), 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(Persistence::deferredRemovals(), QStringList{u"google|gone@acme.example"_s},
                                      10000);
            QCOMPARE(serverConnections(), QStringList{u"google gone@acme.example"_s});
            // A refresh asked for while another one runs is dropped, and with it the put-off
            // removal would not be sent. So the running one is waited for before the next is asked
            // for.
            QTRY_VERIFY_WITH_TIMEOUT(!w->store->isRefreshing(), 20000);
            asynctest::run(w->store->refreshAll(true, false));
            QCOMPARE(serverConnections(), QStringList{});
            QVERIFY(Persistence::deferredRemovals().isEmpty());
        }
    }

    // ---- the provider status mirror ---------------------------------------------------------

    void mirror_data() {
        // Each row gives the server's answer, the accounts before and after as lines of text, the
        // number of notices left, the calls to the notifier and the logos. In `before` the word
        // "picture" stands for an old picture already set; in `after` the full address is spelled
        // out, so a kept picture can be told from a new one.
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QStringList>("before");  // accounts: "<provider> <email> [reauth] [picture]"
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QStringList>("notifier");
        QTest::addColumn<QStringList>("logos");

        // Makes one connection record with a new id. The extra fields go in last, so they would
        // replace a basic field of the same name.
        auto rec = [](const char* provider, const char* id, const char* status, QJsonObject extra = {}) {
            QJsonObject r{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                          {"provider", provider},
                          {"externalId", id},
                          {"status", status}};
            for (auto it = extra.begin(); it != extra.end(); ++it) r.insert(it.key(), it.value());
            return r;
        };
        QTest::newRow("needs_reauth in another letter case sets the flag once")
            << QJsonArray{rec("google", "ANN@acme.example", "needs_reauth")}
            << QStringList{u"google ann@acme.example"_s} << QStringList{u"google ann@acme.example reauth"_s} << 1
            << QStringList{u"notify google|ann@acme.example Google Calendar / ann@acme.example"_s} << QStringList{};
        // The status is matched exactly: "NEEDS_REAUTH" in capitals is not "needs_reauth", so it
        // counts as any other status and clears the flag. Only addresses are compared without
        // regard to case.
        QTest::newRow("another status clears the flag and the notice")
            << QJsonArray{rec("google", "ann@acme.example", "NEEDS_REAUTH")}
            << QStringList{u"google ann@acme.example reauth"_s} << QStringList{u"google ann@acme.example"_s} << 0
            << QStringList{u"clear google|ann@acme.example"_s} << QStringList{};
        QTest::newRow("an account the server does not list keeps its flag")
            << QJsonArray{rec("google", "other@acme.example", "active")}
            << QStringList{u"google ann@acme.example reauth"_s} << QStringList{u"google ann@acme.example reauth"_s} << 1
            << QStringList{} << QStringList{};
        // Both records have the same address. If the provider were not compared, the Google record
        // could set the flag on the Outlook account again.
        QTest::newRow("an Outlook account is matched only by an Outlook record")
            << QJsonArray{rec("google", "bo@contoso.example", "needs_reauth"),
                          rec("microsoft", "bo@contoso.example", "active")}
            << QStringList{u"microsoft bo@contoso.example reauth"_s} << QStringList{u"microsoft bo@contoso.example"_s}
            << 0 << QStringList{u"clear microsoft|bo@contoso.example"_s} << QStringList{};
        // Three cases in one answer: ann has no picture and gets the one from the record, cy has
        // old.png and keeps it although the record offers new.png, and di stays without one,
        // because "not a url" is not taken.
        QTest::newRow("a missing picture is filled, an existing one kept, a bad one skipped")
            << QJsonArray{rec("google", "ann@acme.example", "active",
                              {{"profile", QJsonObject{{"picture", "https://img.example/ann.png"}}}}),
                          rec("google", "cy@acme.example", "active",
                              {{"profile", QJsonObject{{"picture", "https://img.example/new.png"}}}}),
                          rec("google", "di@acme.example", "active",
                              {{"profile", QJsonObject{{"picture", "not a url"}}}})}
            << QStringList{u"google ann@acme.example"_s, u"google cy@acme.example picture"_s,
                           u"google di@acme.example"_s}
            << QStringList{u"google ann@acme.example picture=https://img.example/ann.png"_s,
                           u"google cy@acme.example picture=https://img.example/old.png"_s, u"google di@acme.example"_s}
            << 0 << QStringList{} << QStringList{};
        // Two Linear records share the id "lin-1": the later one wins, so b.png is expected. The
        // GitHub record has an avatar but gives no logo. The expected lines are in sorted order,
        // where the capital T comes before the small l.
        QTest::newRow("workspace logos of Linear and Slack")
            << QJsonArray{rec("linear", "lin-1", "active",
                              {{"profile", QJsonObject{{"organizationLogoUrl", "https://img.example/a.png"}}}}),
                          rec("linear", "lin-1", "active",
                              {{"profile", QJsonObject{{"organizationLogoUrl", "https://img.example/b.png"}}}}),
                          rec("slack", "T1|U1", "active",
                              {{"profile", QJsonObject{{"teamIconUrl", "https://img.example/s.png"}}}}),
                          rec("github", "gh-1", "active",
                              {{"profile", QJsonObject{{"avatarUrl", "https://img.example/g.png"}}}})}
            << QStringList{} << QStringList{} << 0 << QStringList{}
            << QStringList{u"T1|U1 https://img.example/s.png"_s, u"lin-1 https://img.example/b.png"_s};
        QTest::newRow("an empty list changes no flag")
            << QJsonArray{} << QStringList{u"google ann@acme.example reauth"_s}
            << QStringList{u"google ann@acme.example reauth"_s} << 1 << QStringList{} << QStringList{};
    }
    void mirror() {
        QFETCH(QJsonArray, records);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, notices);
        QFETCH(QStringList, notifier);
        QFETCH(QStringList, logos);

        HttpResponder responder;
        QVERIFY(responder.start());
        // Gives the same list to every request. The records are captured by value, since the
        // handler can be called at any time while the responder runs.
        responder.setHandler([records](const HttpResponder::Request&) {
            return HttpResponder::Reply{200, QJsonDocument(QJsonObject{{"connections", records}}).toJson(), {}};
        });
        auto w = makeWorld(responder.baseUrl());
        QList<GoogleAccount> accounts;
        for (const QString& line : before) {
            const QStringList parts = line.split(u' ');
            GoogleAccount a =
                account(parts[1], parts[0] == u"microsoft"_s ? CalendarProvider::microsoft : CalendarProvider::google);
            a.needsReauth = parts.contains(u"reauth"_s);
            if (parts.contains(u"picture"_s)) a.pictureURL = QUrl(u"https://img.example/old.png"_s);
            accounts << a;
        }
        w->store->setAccounts(accounts);
        // The notices a flag set earlier would have posted.
        for (const GoogleAccount& a : accounts)
            if (a.needsReauth) w->part().setReauth(Connections::reauthNeed(a), true, false);
        // Lets the notifications for the flags set above arrive, and then empties the log, so that
        // what is compared below was caused by the mirror alone.
        QCoreApplication::processEvents();
        w->notifier.calls.clear();

        asynctest::run(w->part().mirrorProviderStatus());
        QTRY_COMPARE_WITH_TIMEOUT(w->notifier.calls, notifier, kWaitMs);

        QStringList lines;
        for (const GoogleAccount& a : w->store->accounts()) {
            QString line = json::rawValue(a.provider) + u' ' + a.email;
            if (a.needsReauth) line += u" reauth"_s;
            if (a.pictureURL) line += u" picture="_s + a.pictureURL->toString();
            lines << line;
        }
        QCOMPARE(lines, after);
        // Only notices about reconnecting are counted, so another kind would not upset the row.
        // The number has to agree with the part's own list of needs too, as the two are kept side
        // by side.
        qsizetype reauthNotices = 0;
        for (const Notice& n : w->store->notices())
            if (n.kind == Notice::Kind::reauth) ++reauthNotices;
        QCOMPARE(reauthNotices, qsizetype(notices));
        QCOMPARE(reauthNotices, qsizetype(w->part().reauthNeeds().size()));
        QStringList logoLines;
        for (auto it = w->part().workspaceLogos().cbegin(); it != w->part().workspaceLogos().cend(); ++it)
            logoLines << it.key() + u' ' + it.value().toString();
        logoLines.sort();
        QCOMPARE(logoLines, logos);
        QCOMPARE(w->store->isSignedIn(), true);
    }

    // Scopes of Google records are handed to the sign-in; an empty one is left out.
    void mirrorNotesScopes() {
        HttpResponder responder;
        QVERIFY(responder.start());
        const QJsonArray records{QJsonObject{{"id", "1"},
                                             {"provider", "google"},
                                             {"externalId", "Ann@acme.example"},
                                             {"status", "active"},
                                             {"scope", "openid https://www.googleapis.com/auth/directory.readonly"}},
                                 QJsonObject{{"id", "2"},
                                             {"provider", "google"},
                                             {"externalId", "cy@acme.example"},
                                             {"status", "active"},
                                             {"scope", ""}},
                                 QJsonObject{{"id", "3"},
                                             {"provider", "microsoft"},
                                             {"externalId", "bo@contoso.example"},
                                             {"status", "active"},
                                             {"scope", "Calendars.ReadWrite"}}};
        responder.setHandler([records](const HttpResponder::Request&) {
            return HttpResponder::Reply{200, QJsonDocument(QJsonObject{{"connections", records}}).toJson(), {}};
        });
        auto w = makeWorld(responder.baseUrl());
        asynctest::run(w->part().mirrorProviderStatus());
        QCOMPARE(w->google->knownScopes().keys(), QStringList{u"ann@acme.example"_s});
        QVERIFY(w->google->knownScopes().value(u"ann@acme.example"_s).intersects(GoogleAuth::photoScopes()));
    }

    // An answer that comes after the session ended changes nothing.
    void mirrorAfterSignOut() {
        HttpResponder responder;
        QVERIFY(responder.start());
        World* world = nullptr;
        // The World needs the responder's address and so is built after this handler; the pointer
        // is captured by reference and filled in later. A request that came while the World was
        // being built would find it null and end no session.
        responder.setHandler([&world](const HttpResponder::Request&) {
            // Signs out once the request has arrived but before its answer is sent, so the answer
            // is bound to meet an ended session. It says "needs_reauth", which would set the flag
            // and post a notice if it were applied.
            if (world) world->store->setSession(std::nullopt);
            const QJsonArray records{QJsonObject{{"id", "1"},
                                                 {"provider", "google"},
                                                 {"externalId", "ann@acme.example"},
                                                 {"status", "needs_reauth"}}};
            return HttpResponder::Reply{200, QJsonDocument(QJsonObject{{"connections", records}}).toJson(), {}};
        });
        auto w = makeWorld(responder.baseUrl());
        world = w.get();
        w->store->setAccounts({account(u"ann@acme.example"_s)});
        asynctest::run(w->part().mirrorProviderStatus());
        // Proves that the mirror did ask. Without this, the two checks below would also pass if
        // the request had never been sent.
        QCOMPARE(responder.requests().size(), 1);
        QVERIFY(!w->store->accounts().first().needsReauth);
        QVERIFY(w->store->notices().isEmpty());
    }

    // The server refuses the session even after a renewal: it ends. Other failures change nothing.
    void mirrorFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("401 ends the session") << 401 << QByteArray(R"({"error":"unauthorized"})") << true;
        QTest::newRow("500 is logged") << 500 << QByteArray("oops") << false;
        QTest::newRow("undecodable") << 200 << QByteArray(R"({"connections":[{"provider":1}]})") << false;
    }
    void mirrorFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sessionEnds);
        HttpResponder responder;
        QVERIFY(responder.start());
        responder.setReplies({HttpResponder::Reply{status, body, {}}});
        auto w = makeWorld(responder.baseUrl());
        GoogleAccount flagged = account(u"ann@acme.example"_s);
        // Starts with the flag set, so that an answer wrongly taken as good news would show as a
        // change in the comparison at the end.
        flagged.needsReauth = true;
        w->store->setAccounts({flagged});
        // Has to be announced before the call. It is also a check: Qt Test fails the test if the
        // expected warning does not come, so the two rows that keep the session must log their
        // failure.
        if (!sessionEnds) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Provider list failed: "_s));
        asynctest::run(w->part().mirrorProviderStatus());
        QCOMPARE(w->store->isSignedIn(), !sessionEnds);
        if (sessionEnds) QCOMPARE(w->store->authError(), std::optional(u"Your session expired. Sign in again."_s));
        // Holds for the 401 row as well: the end of the session leaves the accounts and their
        // flags as they were.
        QCOMPARE(w->store->accounts(), QList<GoogleAccount>{flagged});
    }
};

QTEST_MAIN(TestCalendarConnect)
}  // namespace tst_CalendarConnect
#include "tst_CalendarConnect.moc"

// The launch against a keyring that is slow, silent or refusing: the store is
// ready (and the window can draw) before the keyring answers, says so when it
// keeps silent, and starts the session's work once the stored session arrives.
// The keyring is a stand-in on the test's session bus that passes calls on to
// the real one (run under scripts/test-session.sh) or holds or refuses them;
// the server is the stand-in server over loopback HTTP.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "KeyringStandIn.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_KeyringAtLaunch {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Mode = KeyringStandIn::Mode;

namespace {

const QString kPassword = u"violet-harbour-lantern-42"_s;
const QString kEmail = u"kit@example.com"_s;

QCoro::Task<QString> signedOut() {
    throw AuthError::of(AuthError::Kind::notSignedIn);
    co_return QString();
}

}  // namespace

class TestKeyringAtLaunch : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    KeyringStandIn m_keyring;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_prefix;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<async::ManualClock> m_serviceClock;
    std::unique_ptr<AuthClient> m_auth;
    std::unique_ptr<ManualSystemEvents> m_events;
    std::unique_ptr<AppStore> m_store;
    // The session's work the store started, in the order it started it.
    QStringList m_started;

    AppStore& makeStore() {
        // Work the store left running may answer after the test ended and its client is gone.
        const QPointer<AuthClient> auth(m_auth.get());
        SyncAPI api(
            m_server.baseUrl(), [auth] { return auth ? auth->accessToken() : signedOut(); },
            [auth](QString rejected) { return auth ? auth->renewAccessToken(std::move(rejected)) : signedOut(); });
        m_store = std::make_unique<AppStore>(AppStore::Setup{.server = api,
                                                             .clock = m_clock.get(),
                                                             .serviceClock = m_serviceClock.get(),
                                                             .auth = m_auth.get(),
                                                             .ports = {.refreshProfile = [this, auth] {
                                                                 m_started << u"profile read"_s;
                                                                 return auth->refreshProfile();
                                                             }}});
        m_store->sync().setKeychainPrefixForTesting(m_prefix);
        connect(m_store.get(), &AppStore::syncStatusChanged, this, [this] {
            if (m_store->syncStatus() == SyncStatus::syncing()) m_started << u"full sync"_s;
        });
        return *m_store;
    }

    qint64 lastRequest() const {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }

    // "METHOD /path" of each request to the product's server since `since`.
    QStringList requestsSince(qint64 since) const {
        QStringList out;
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since));
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray()) {
            const QString path = v.toObject().value("path").toString().section(u'?', 0, 0);
            if (!path.startsWith(QLatin1String("/_dev"))) out << v.toObject().value("method").toString() + u' ' + path;
        }
        return out;
    }

    // A signed-in user whose session and tokens the keyring keeps.
    QString storeSession() {
        const auto created = m_server.postJson(u"/_dev/users"_s, {{"email", kEmail}, {"password", kPassword}});
        if (created.status / 100 != 2) qWarning("create user: %s", created.body.constData());
        const SignInResult result = asynctest::run(m_auth->signIn(kEmail, kPassword));
        return result.session.sub;
    }

private slots:
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        // Every Keychain call of this process goes to the stand-in from the first one on.
        const QString name = u"app.plenwick.test.keyring%1"_s.arg(QCoreApplication::applicationPid());
        QVERIFY(m_keyring.start(name));
        qputenv("SECRET_SERVICE_BUS_NAME", name.toUtf8());
        QVERIFY(m_server.start());
    }

    void init() {
        m_keyring.setMode(Mode::pass);
        QVERIFY(m_server.reset());
        Persistence::Testing::reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        m_prefix = u"tst_KeyringAtLaunch.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        m_clock = std::make_unique<async::ManualClock>(QDateTime::currentDateTimeUtc());
        m_serviceClock = std::make_unique<async::ManualClock>();
        m_auth = std::make_unique<AuthClient>(m_server.baseUrl());
        m_auth->setKeychainPrefixForTesting(m_prefix);
        m_events = std::make_unique<ManualSystemEvents>();
        m_started.clear();
        async::resetUnobservedFailures();
    }

    void cleanup() {
        // Whatever is still waiting gets its answer, so the next test starts with a free keyring.
        m_keyring.setMode(Mode::pass);
        QTRY_COMPARE(m_keyring.heldCalls(), 0);
        if (m_store) m_store->stream().stop();
        m_store.reset();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::sessionAccount));
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::tokensAccount));
        m_auth.reset();
        Persistence::Testing::reset();
        QCOMPARE(async::unobservedFailures(), 0);
    }

    void theSessionComesBackWhenTheKeyringAnswers() {
        const QString id = storeSession();
        Persistence::setSyncOwner(id);
        Persistence::flushAll();

        // The keyring keeps its name and stops answering.
        m_keyring.setMode(Mode::hold);
        AppStore& store = makeStore();
        const qint64 since = lastRequest();
        QElapsedTimer launching;
        launching.start();
        store.launch(*m_events);
        // The launch does not wait for it: the window can draw at once.
        // (Blocked on the keyring it would take the Keychain's whole time-out of 20 s.)
        QVERIFY2(launching.elapsed() < 5000, qPrintable(QString::number(launching.elapsed())));
        QVERIFY(store.hasLoaded());
        QVERIFY(store.isRestoringSession());
        QVERIFY(!store.isSignedIn());
        QTRY_VERIFY(m_keyring.heldCalls() > 0);

        // Silent for a while: nothing is said yet, nothing starts.
        m_clock->advance(AppStore::kKeyringPatience - 1ms);
        QCOMPARE(store.keyringNotice(), std::nullopt);
        m_clock->advance(1ms);
        QCOMPARE(store.keyringNotice(), std::optional(AppStore::kKeyringSilentNotice));
        QVERIFY(store.isRestoringSession());
        QVERIFY(!store.isSignedIn());
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
        QVERIFY(!store.lastRoundAt());
        QVERIFY(m_started.isEmpty());
        QCOMPARE(requestsSince(since), QStringList());

        // The keyring answers: the session is back, and its work starts in the launch's order.
        m_keyring.setMode(Mode::pass);
        QTRY_VERIFY_WITH_TIMEOUT(store.isSignedIn(), 10000);
        QCOMPARE(store.session()->sub, id);
        QVERIFY(!store.isRestoringSession());
        QCOMPARE(store.keyringNotice(), std::nullopt);
        QVERIFY(store.lastRoundAt().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(store.stream().state(), SyncStream::State::connected, 10000);
        // The round's feed pull comes after the full sync.
        QTRY_VERIFY_WITH_TIMEOUT(requestsSince(since).contains(u"GET /v1/sync/changes"_s), 10000);
        QCOMPARE(m_started, (QStringList{u"profile read"_s, u"full sync"_s}));
        const QStringList requests = requestsSince(since);
        QVERIFY2(requests.contains(u"GET /v1/me"_s), qPrintable(requests.join(u", ")));
        QVERIFY(requests.indexOf(u"GET /v1/sync"_s) < requests.indexOf(u"GET /v1/sync/changes"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!store.isRefreshing(), 10000);
    }

    void aKeyringThatAnswersInTimeSaysNothing_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a stored session") << true;
        QTest::newRow("nothing stored") << false;
    }

    void aKeyringThatAnswersInTimeSaysNothing() {
        QFETCH(bool, stored);
        if (stored) storeSession();
        AppStore& store = makeStore();
        // Whoever sees the restore end sees its outcome with it.
        std::optional<bool> signedInAtEnd;
        connect(&store, &AppStore::isRestoringSessionChanged, &store, [&] {
            if (!store.isRestoringSession()) signedInAtEnd = store.isSignedIn();
        });
        store.launch(*m_events);
        QVERIFY(store.isRestoringSession());
        QTRY_VERIFY_WITH_TIMEOUT(!store.isRestoringSession(), 10000);
        QCOMPARE(signedInAtEnd, std::optional(stored));
        QCOMPARE(store.isSignedIn(), stored);
        m_clock->advance(AppStore::kKeyringPatience);
        QCOMPARE(store.keyringNotice(), std::nullopt);
        // The stream starts after the restore, once the launch gets to it.
        QTRY_COMPARE_WITH_TIMEOUT(store.stream().state() != SyncStream::State::idle, stored, 10000);
    }

    void aRefusingKeyringIsNamed() {
        storeSession();
        m_keyring.setMode(Mode::refuse);
        AppStore& store = makeStore();
        store.launch(*m_events);
        QTRY_VERIFY_WITH_TIMEOUT(!store.isRestoringSession(), 10000);
        QVERIFY(!store.isSignedIn());
        QVERIFY2(store.keyringNotice().value_or(QString()).startsWith(
                     u"Plenwick couldn't read your session from the keyring (Keychain status "_s),
                 qPrintable(store.keyringNotice().value_or(u"(none)"_s)));
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
        // The window keeps saying why, however long it stays open.
        m_clock->advance(AppStore::kKeyringPatience);
        QVERIFY(store.keyringNotice().has_value());
    }
};

QTEST_GUILESS_MAIN(TestKeyringAtLaunch)
}  // namespace tst_KeyringAtLaunch
#include "tst_KeyringAtLaunch.moc"

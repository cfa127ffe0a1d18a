// An invitation end to end through the desktop's notifications: seeded at the
// stand-in's Google calendar, brought in by the feed and announced; the
// service's Accept button answers it at the stand-in, the answer comes back
// through the feed and the notification is withdrawn.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "FakeNotificationService.h"
#include "ProviderAccounts.h"
#include "Services/GoogleAuth.h"
#include "Services/Persistence.h"
#include "Services/ProviderClient.h"
#include "Services/ServerFeed.h"
#include "Store/AppStoreSetup.h"
#include "Store/BrokerPoller.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/NotificationButtons.h"
#include "Store/Notify/Notifier.h"
#include "Store/ProviderCalendarWriters.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"
#include "Support/ProviderRoots.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace tst_NotificationRoads {
using namespace Qt::StringLiterals;

namespace {

const QString kGoogle = u"ann@acme.example"_s;

QCoro::Task<QString> bearer(QString token) { co_return token; }

}  // namespace

class TestNotificationRoads : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    DevServerProcess m_server;
    FakeNotificationService m_service;

    std::optional<ProviderClient> m_broker;
    std::unique_ptr<GoogleAuth> m_google;
    std::unique_ptr<ProviderCalendarWriters> m_writers;
    std::unique_ptr<BrokerPoller> m_poller;
    std::unique_ptr<AppStore> m_store;

    void publish() {
        asynctest::run(m_store->feed().pull());
        m_store->publishFromFeed();
    }

    std::optional<CalendarEvent> inFeed(const QString& key) const {
        const CalendarEvent* event = m_store->feed().events().find(key);
        return event ? std::optional(*event) : std::nullopt;
    }

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under dbus-run-session (scripts/test-session.sh)");
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(m_dir.path() + u"/cache"_s);
        QVERIFY(m_service.serve());
    }
    void init() {
        async::resetUnobservedFailures();
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir.path() + u'/' + QString::number(++m_counter));
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}}));
    }
    void cleanup() {
        m_store.reset();
        m_poller.reset();
        m_writers.reset();
        m_google.reset();
        m_broker.reset();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        Persistence::flushAll();
        QCOMPARE(async::unobservedFailures(), 0);
    }
    void cleanupTestCase() { m_service.stop(); }

    void acceptFromTheNotification() {
        const auto created = m_server.postJson(u"/_dev/users"_s, {{"email", "owner@example.com"}});
        const QString product = created.json.toObject().value("accessToken").toString();
        const QString userId = created.json.toObject().value("user").toObject().value("id").toString();
        provideraccounts::connect(m_server, product.toUtf8(), u"google"_s, kGoogle, u"Ann Lee"_s);
        m_broker.emplace(m_server.baseUrl(), [product] { return bearer(product); });
        m_google = std::make_unique<GoogleAuth>(
            SignInSetup{.providers = *m_broker, .keychainPrefix = u"tst_NotificationRoads."_s});
        GoogleAuth* google = m_google.get();
        m_writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token = [google](QString email) { return google->accessToken(email); },
                       .root = ProviderRoots::root(ProviderRoots::Service::googleCalendar, m_server.baseUrl())}});
        m_poller = std::make_unique<BrokerPoller>(*m_broker);
        m_store = std::make_unique<AppStore>(AppStore::Setup{
            .server = SyncAPI(m_server.baseUrl(), [product] { return bearer(product); },
                              [product](QString) { return bearer(product); }),
            .ports = {.calendarWriters = m_writers.get(), .providerPoller = m_poller.get()}});
        // What the launch installs.
        m_store->notifierPart()->setActions(notificationButtons(*m_store));
        UserSession session;
        session.sub = userId;
        session.email = u"owner@example.com"_s;
        session.signedInAt = QDateTime::currentDateTimeUtc();
        m_store->setSession(session);
        GoogleAccount account;
        account.email = kGoogle;
        account.name = u"Ann Lee"_s;
        account.isEnabled = true;
        account.addedAt = QDateTime::currentDateTimeUtc();
        m_store->setAccounts({account});
        publish();

        // An invitation from Bo tomorrow, waiting for Ann's answer.
        GCalendar primary;
        for (const GCalendar& c : m_store->calendars())
            if (c.accountEmail == kGoogle && c.isPrimary) primary = c;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
        const QJsonObject bo{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"}};
        const QJsonObject invitation{
            {"id", "invite1"},
            {"summary", "Budget <review>"},
            {"timeZone", "UTC"},
            {"organizer", bo},
            {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}}},
            {"end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}}},
            {"attendees", QJsonArray{QJsonObject{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"},
                                                 {"responseStatus", "accepted"}, {"organizer", true}},
                                     QJsonObject{{"email", kGoogle}, {"responseStatus", "needsAction"}}}}};
        const auto seeded = m_server.postJson(u"/_dev/sim/events"_s, {{"provider", "google"},
                                                                     {"account", kGoogle},
                                                                     {"calendarId", primary.id},
                                                                     {"events", QJsonArray{invitation}}});
        QCOMPARE(seeded.status, 200);
        asynctest::run(m_poller->poll(ProviderKind::google, kGoogle, {}));
        publish();
        const QString key = kGoogle + u'|' + primary.id + u"|invite1"_s;
        QVERIFY(inFeed(key) && inFeed(key)->needsMyReply());

        m_service.notified.clear();
        m_service.closed.clear();
        m_store->eventsPart()->announceInvites();
        QTRY_COMPARE_WITH_TIMEOUT(m_service.notified.size(), 1, 30000);
        const FakeNotificationService::Notified shown = m_service.notified[0];
        QCOMPARE(shown.summary, u"Invitation: Budget <review>"_s);
        QVERIFY(shown.body.endsWith(u"From Bo Berg."_s));
        QVERIFY(shown.actions.contains(u"app.plenwick.mac.invite.accept"_s));

        // Accept, pressed on the desktop's notification.
        m_service.invoke(shown.id, u"app.plenwick.mac.invite.accept"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.closed, QList<quint32>{shown.id}, 30000);
        QVERIFY(QTest::qWaitFor([this] { return !m_store->eventsPart()->hasPendingOverlays(); }, 30000));
        const std::optional<CalendarEvent> answered = inFeed(key);
        QVERIFY(answered);
        QCOMPARE(answered->myResponse, u"accepted"_s);
        QCOMPARE(m_store->lastError(), std::nullopt);

        // The stand-in's own event carries the answer.
        const auto encoded = [](const QString& t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
        const auto listed = m_server.request("GET", u"/_dev/sim/events?provider=google&account="_s + encoded(kGoogle) +
                                                        u"&calendarId="_s + encoded(primary.id));
        QVERIFY2(QString::fromUtf8(listed.body).contains(u"\"accepted\""_s), listed.body.constData());
    }
};

QTEST_GUILESS_MAIN(TestNotificationRoads)
}  // namespace tst_NotificationRoads
#include "tst_NotificationRoads.moc"

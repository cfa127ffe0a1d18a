// The assistant's actions on a real calendar: a turn asking to block time for
// focus leaves a hold that the store carries out at once through the Google
// stand-in, keeps as held (its event key, across a restart too) and undoes.

#include "AssistantWorld.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "StoreFixture.h"

#include "Services/GoogleAuth.h"
#include "Services/ProviderClient.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/BrokerPoller.h"
#include "Store/ProviderCalendarWriters.h"
#include "Support/AppPaths.h"
#include "Support/ProviderRoots.h"
#include "Views/Calendar/CalendarToolbar/ToolbarTexts.h"

#include <QTest>

namespace tst_AssistantCalendar {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using assistantworld::AssistantWorld;

QCoro::Task<QString> brokerToken(QString token) { co_return token; }

}  // namespace

class TestAssistantCalendar : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    AssistantWorld m_world{m_server};
    std::optional<ProviderClient> m_broker;
    std::unique_ptr<GoogleAuth> m_google;
    std::unique_ptr<ProviderCalendarWriters> m_writers;
    std::unique_ptr<BrokerPoller> m_poller;
    int m_round = 0;

    storefixture::StoreFixture& fx() const { return m_world.fx(); }
    AppStore& store() const { return m_world.store(); }
    std::optional<CalendarEvent> shown(const QString& key) const {
        for (const CalendarEvent& e : store().events())
            if (e.id == key) return e;
        return std::nullopt;
    }

    // Whether the Google stand-in holds the event of this key as deleted.
    bool deletedAtGoogle(const QString& key) const {
        const QJsonArray events =
            m_server
                .request("GET", u"/_dev/sim/events?provider=google&account="_s +
                                    QString::fromLatin1(QUrl::toPercentEncoding(AssistantWorld::kEmail)))
                .json[u"events"_s]
                .toArray();
        for (const QJsonValue e : events)
            if (e[u"id"_s].toString() == key.section(u'|', 2)) return e[u"deleted"_s].toBool();
        return false;
    }

private slots:
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        m_world.start();
    }

    void init() {
        // The store's clock is the real one: the stand-in finds free time from its own.
        m_world.init(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC),
                     {{"passwordHashing", "fast"}, {"autoConsent", true}});
        provideraccounts::connect(m_server, fx().accessToken.toUtf8(), u"google"_s, AssistantWorld::kEmail, u"Ann"_s);
        const QString token = fx().accessToken;
        m_broker.emplace(
            m_server.baseUrl(), [token] { return brokerToken(token); },
            [token](QString) { return brokerToken(token); });
        m_google = std::make_unique<GoogleAuth>(
            SignInSetup{.providers = *m_broker, .keychainPrefix = u"tst_AssistantCalendar.%1."_s.arg(++m_round)});
        GoogleAuth* google = m_google.get();
        m_writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token = [google](QString email) { return google->accessToken(email); },
                       .root = ProviderRoots::root(ProviderRoots::Service::googleCalendar, m_server.baseUrl())}});
        m_poller = std::make_unique<BrokerPoller>(*m_broker);
        fx().calendarWriters = m_writers.get();
        fx().providerPoller = m_poller.get();
        fx().makeStore(storefixture::clientWithToken(m_server.baseUrl(), fx().accessToken));
        fx().signIn();
        GoogleAccount account;
        account.email = AssistantWorld::kEmail;
        account.name = u"Ann"_s;
        account.isEnabled = true;
        account.addedAt = fx().clock.now();
        store().setAccounts({account});
        asynctest::run(fx().feed().pull());
        store().publishFromFeed();
    }

    void cleanup() {
        m_world.cleanup();
        m_poller.reset();
        m_writers.reset();
        m_google.reset();
    }

    void aTurnsHoldIsHeldAndUndone() {
        AssistantStore& a = m_world.make();
        QVERIFY(AssistantWorld::refreshed(a));
        const qint64 since = fx().lastRequest();
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Block some focus time"_s, std::nullopt, false);
        QVERIFY(finished.wait(20000));
        const QStringList ids = a.chat()->messages().last().actionIDs;
        QCOMPARE(ids.size(), 1);
        const QString id = ids.first();
        // Carried out inside the turn, without an undo toast.
        QCOMPARE(AssistantWorld::statusOf(a, id), u"applied"_s);
        QVERIFY(!a.undoOffer());
        const QString key = a.eventKeys().value(id);
        QVERIFY(!key.isEmpty());
        QCOMPARE(a.heldEventKeys(), (QSet<QString>{key}));
        QTRY_VERIFY_WITH_TIMEOUT(shown(key).has_value(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_world.reports(since, id).isEmpty(), 10000);
        const QJsonObject report = m_world.reports(since, id).last();
        QCOMPARE(report[u"status"_s].toString(), u"applied"_s);
        QCOMPARE(report[u"result"_s][u"eventKey"_s].toString(), key);

        // After a restart the block is still held, by the key this machine kept.
        AssistantStore& b = m_world.make();
        QVERIFY(AssistantWorld::refreshed(b));
        QCOMPARE(b.heldEventKeys(), (QSet<QString>{key}));

        // Signing out forgets the keys a machine kept (here a second one, so this
        // one keeps its undo); signed in again, the server's record of what was
        // made keeps the block marked "Held by Plenwick" and counted as focus.
        const CalendarEvent block = *shown(key);
        AssistantStore& other = m_world.make(u"mac-c"_s);
        QVERIFY(AssistantWorld::refreshed(other));
        const UserSession session = *fx().store->session();
        fx().store->setSession(std::nullopt);
        other.reset();
        QVERIFY(other.heldEventKeys().isEmpty() && other.eventKeys().isEmpty());
        fx().store->setSession(session);
        QVERIFY(AssistantWorld::refreshed(other));
        QVERIFY(other.eventKeys().isEmpty());
        QCOMPARE(other.heldEventKeys(), (QSet<QString>{key}));
        const QString summary = toolbar::summaryText(CalendarMode::week, {{block}}, other.heldEventKeys());
        QVERIFY2(summary.endsWith(u" focus held"_s), qPrintable(summary));
        asynctest::run(b.undo(*b.action(id)));
        QCOMPARE(AssistantWorld::statusOf(b, id), u"undone"_s);
        QVERIFY(b.heldEventKeys().isEmpty());
        // Gone from the calendar itself (the store's own copy follows with the next poll).
        QVERIFY(deletedAtGoogle(key));
    }
};

QTEST_GUILESS_MAIN(TestAssistantCalendar)
}  // namespace tst_AssistantCalendar
#include "tst_AssistantCalendar.moc"

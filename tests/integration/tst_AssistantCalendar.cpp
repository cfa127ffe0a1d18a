// The assistant's actions on a real calendar: a turn asking to block time for
// focus leaves a hold that the store carries out at once through the Google
// stand-in, keeps as held (its event key, across a restart too) and undoes.

#include "AssistantWorld.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "StoreFixture.h"

#include "Services/Google/GoogleAuth.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Providers/ProviderRecords.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/ProviderCalendarWriters.h"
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

    // Ann's event on her primary Google calendar, with these other guests; read
    // back through the feed unless `readHere` is false. Returns its key.
    QString putEvent(const QString& id, const QString& title, const QDateTime& start, const QStringList& guests,
                     bool readHere = true) {
        QJsonArray attendees;
        if (!guests.isEmpty())
            attendees.append(
                QJsonObject{{"email", AssistantWorld::kEmail}, {"organizer", true}, {"responseStatus", "accepted"}});
        for (const QString& guest : guests)
            attendees.append(QJsonObject{{"email", guest}, {"responseStatus", "needsAction"}});
        QJsonObject event{{"id", id},
                          {"summary", title},
                          {"timeZone", "UTC"},
                          {"organizer", QJsonObject{{"email", AssistantWorld::kEmail}}},
                          {"start", QJsonObject{{"dateTime", assistantworld::iso(start)}}},
                          {"end", QJsonObject{{"dateTime", assistantworld::iso(start.addSecs(1800))}}}};
        if (!attendees.isEmpty()) event.insert(u"attendees"_s, attendees);
        const auto seeded = m_server.postJson(u"/_dev/sim/events"_s, {{"provider", "google"},
                                                                      {"account", AssistantWorld::kEmail},
                                                                      {"calendarId", AssistantWorld::kEmail},
                                                                      {"events", QJsonArray{event}}});
        [&] { QCOMPARE(seeded.status, 200); }();
        const QString key = AssistantWorld::kEmail + u'|' + AssistantWorld::kEmail + u'|' + id;
        if (!readHere) return key;
        asynctest::run(m_broker->poll(ProviderKind::google, AssistantWorld::kEmail, {}));
        asynctest::run(fx().feed().pull());
        store().publishFromFeed();
        return key;
    }

    // The Google stand-in's copy of the event of this key.
    QJsonObject atGoogle(const QString& key) const {
        const QJsonArray events =
            m_server
                .request("GET", u"/_dev/sim/events?provider=google&account="_s +
                                    QString::fromLatin1(QUrl::toPercentEncoding(AssistantWorld::kEmail)))
                .json[u"events"_s]
                .toArray();
        for (const QJsonValue e : events)
            if (e[u"id"_s].toString() == key.section(u'|', 2)) return e.toObject();
        return {};
    }

    // Whether the Google stand-in holds the event of this key as deleted.
    bool deletedAtGoogle(const QString& key) const { return atGoogle(key)[u"deleted"_s].toBool(); }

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

    // The gate judges again once the claim is answered: an event that was the user's
    // alone when the change was judged gains a guest from another device while the
    // claim is out, and the change, the user's own no longer, waits for the OK. An
    // OK given on the card that showed it alone asks again. Google keeps the event
    // as it was, and nobody is told. The event is read afresh once the claim is
    // answered: Google alone may know of the guest by then.
    void aGuestWhoJoinsDuringTheClaimStopsTheChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("userOK");
        QTest::addColumn<bool>("knownHere");
        for (const bool ok : {false, true})
            for (const bool here : {true, false}) {
                const QByteArray by = QByteArray(ok ? " on the user's OK" : " of the user's own") +
                                      (here ? ", the feed told" : ", only Google knows");
                QTest::newRow(QByteArray("a cancel" + by).constData()) << u"delete_event"_s << ok << here;
                QTest::newRow(QByteArray("an edit" + by).constData()) << u"update_event"_s << ok << here;
                QTest::newRow(QByteArray("a move" + by).constData()) << u"move_event"_s << ok << here;
            }
    }
    void aGuestWhoJoinsDuringTheClaimStopsTheChange() {
        QFETCH(QString, kind);
        QFETCH(bool, userOK);
        QFETCH(bool, knownHere);
        const QDateTime start = QDateTime(fx().clock.now().date().addDays(2), QTime(10, 0), Qt::UTC);
        const QString key = putEvent(u"solo1"_s, u"Deep work"_s, start, {});
        QVERIFY(shown(key) && shown(key)->otherGuests().isEmpty());
        QJsonObject payload{{"eventKey", key}};
        if (kind == u"update_event"_s) payload.insert(u"title"_s, u"Cancelled: see chat"_s);
        if (kind == u"move_event"_s) {
            payload.insert(u"start"_s, assistantworld::iso(start.addSecs(3600)));
            payload.insert(u"durationMinutes"_s, 30);
        }
        m_world.seedActions({AssistantWorld::action(u"a1"_s, kind, userOK ? u"shared"_s : u"own"_s,
                                                    userOK ? u"proposed"_s : u"pending"_s, fx().clock.now(), payload)});
        AssistantStore& a = m_world.make();
        QSignalSpy performed(&a, &AssistantStore::performFinished);
        std::optional<QCoro::Task<bool>> accepting;
        if (userOK) {
            QVERIFY(AssistantWorld::refreshed(a));
            const PlenwickAction card = *a.action(u"a1"_s);
            const QString drawn = a.shownKey(card);
            // The "accepted" report, then the claim: the claim waits.
            m_world.gate().holdNext(2);
            accepting.emplace(a.acceptNow(card, drawn));
        } else {
            // The day's read, then the claim: the claim waits.
            m_world.gate().holdNext(2);
            a.refreshNow();
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_world.gate().holding(), 10000);
        QVERIFY(a.performing().contains(u"a1"_s));

        // Another device invites someone meanwhile.
        putEvent(u"solo1"_s, u"Deep work"_s, start, {u"bo@acme.example"_s}, knownHere);
        QCOMPARE(shown(key)->otherGuests().size(), knownHere ? 1 : 0);
        const qint64 since = fx().lastRequest();
        m_world.gate().release();
        QTRY_COMPARE_WITH_TIMEOUT(performed.count(), 1, 10000);
        QCOMPARE(performed.first().at(1).toBool(), false);
        if (accepting) QVERIFY(!asynctest::run(std::move(*accepting)));

        QCOMPARE(AssistantWorld::statusOf(a, u"a1"_s), u"proposed"_s);
        QVERIFY(!a.performed().contains(u"a1"_s));
        QCOMPARE(a.askedAgain().contains(u"a1"_s), userOK);
        if (userOK) QCOMPARE(fx().store->lastError(), std::optional(AssistantStore::kChangedText));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.serverStatus(u"a1"_s), u"proposed"_s, 10000);
        // Nothing reached the calendar.
        QCOMPARE(m_world.requests(since, u"/_sim/google"_s, u"PATCH"_s).size(), 0);
        QCOMPARE(m_world.requests(since, u"/_sim/google"_s, u"PUT"_s).size(), 0);
        QCOMPARE(m_world.requests(since, u"/_sim/google"_s, u"DELETE"_s).size(), 0);
        const QJsonObject google = atGoogle(key);
        QVERIFY(!google[u"deleted"_s].toBool());
        QCOMPARE(google[u"summary"_s].toString(), u"Deep work"_s);
        QCOMPARE(google[u"start"_s][u"dateTime"_s].toString(), assistantworld::iso(start));
        QCOMPARE(shown(key)->title, u"Deep work"_s);
        QVERIFY(!store().eventsPart()->pendingEventChange());

        // The card now names the guest; an OK given on it goes ahead.
        const assistant::Target now = a.target(*a.action(u"a1"_s));
        QVERIFY2(now.text.contains(u"bo@acme.example"_s), qPrintable(now.text));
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
        asynctest::run(b.undoNow(*b.action(id)));
        QCOMPARE(AssistantWorld::statusOf(b, id), u"undone"_s);
        QVERIFY(b.heldEventKeys().isEmpty());
        // Gone from the calendar itself (the store's own copy follows with the next poll).
        QVERIFY(deletedAtGoogle(key));
    }
};

QTEST_GUILESS_MAIN(TestAssistantCalendar)
}  // namespace tst_AssistantCalendar
#include "tst_AssistantCalendar.moc"

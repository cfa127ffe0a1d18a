// An invitation end to end through the desktop's notifications: seeded at the
// stand-in's Google calendar, brought in by the feed and announced; the
// service's Accept button answers it at the stand-in, the answer comes back
// through the feed and the notification is withdrawn.
#include "CalendarStandIn.h"
#include "FakeNotificationService.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/NotificationButtons.h"
#include "Store/Notify/Notifier.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace tst_NotificationRoads {
using namespace Qt::StringLiterals;

namespace {

// Used both as the connected account and as an attendee of the invitation. The two have to be the
// same address, or the event would not be waiting for this user's reply.
const QString kGoogle = u"ann@acme.example"_s;

}  // namespace

class TestNotificationRoads : public QObject {
    Q_OBJECT

    calendarstandin::Cases m_cases;
    // A reference into m_cases, which therefore has to be declared first.
    DevServerProcess& m_server = m_cases.server;
    FakeNotificationService m_service;
    std::unique_ptr<calendarstandin::World> m_world;

    void publish() { m_world->publish(); }

    // Gives a copy, so the result does not depend on the feed's own storage when the feed is
    // published again. An unknown key gives nullopt.
    std::optional<CalendarEvent> inFeed(const QString& key) const {
        const CalendarEvent* event = m_world->store->feed().events().find(key);
        return event ? std::optional(*event) : std::nullopt;
    }

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under dbus-run-session (scripts/test-session.sh)");
        QVERIFY(m_cases.start());
        // The fake service is on the bus before a world is made, so the notifier has something to
        // talk to from its first notification on.
        QVERIFY(m_service.serve());
    }
    void init() { QVERIFY(m_cases.begin()); }
    void cleanup() {
        // The world uses the server inside m_cases, so it is taken down before end() is called.
        m_world.reset();
        QCOMPARE(m_cases.end(), 0);
    }
    void cleanupTestCase() { m_service.stop(); }

    void acceptFromTheNotification() {
        m_world = std::make_unique<calendarstandin::World>(
            m_server, calendarstandin::Options{.keychainPrefix = u"tst_NotificationRoads."_s,
                                               .accounts = {{.email = kGoogle}},
                                               // What the launch installs.
                                               .beforeSession = [](AppStore& store) {
                                                   // Installed before the session begins. Without these
                                                   // actions the notification would have no Accept
                                                   // button and pressing it would lead nowhere.
                                                   store.notifierPart()->setActions(notificationButtons(store));
                                               }});

        // An invitation from Bo tomorrow, waiting for Ann's answer.
        const GCalendar primary = m_world->primary(kGoogle);
        // Counted from now, so the invitation lies in the future whenever the test runs. UTC makes
        // the ISO text below carry its own offset.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
        const QJsonObject bo{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"}};
        const QJsonObject invitation{
            {"id", "invite1"},
            {"summary", "Budget <review>"},
            {"timeZone", "UTC"},
            {"organizer", bo},
            {"start", QJsonObject{{"dateTime", start.toString(Qt::ISODate)}}},
            {"end", QJsonObject{{"dateTime", start.addSecs(3600).toString(Qt::ISODate)}}},
            {"attendees", QJsonArray{QJsonObject{{"email", "bo@acme.example"},
                                                 {"displayName", "Bo Berg"},
                                                 {"responseStatus", "accepted"},
                                                 {"organizer", true}},
                                     QJsonObject{{"email", kGoogle}, {"responseStatus", "needsAction"}}}}};
        const auto seeded = m_server.postJson(u"/_dev/sim/events"_s, {{"provider", "google"},
                                                                      {"account", kGoogle},
                                                                      {"calendarId", primary.id},
                                                                      {"events", QJsonArray{invitation}}});
        QCOMPARE(seeded.status, 200);
        asynctest::run(m_world->poller->poll(ProviderKind::google, kGoogle, {}));
        publish();
        // The feed's key is account, calendar id and event id joined by "|", so here it ends in
        // "|invite1".
        const QString key = kGoogle + u'|' + primary.id + u"|invite1"_s;
        // Checked before anything is announced, so that an event that never arrived is not
        // mistaken for a notification that failed. The first half also guards the arrow in the
        // second.
        QVERIFY(inFeed(key) && inFeed(key)->needsMyReply());

        // Anything shown or closed during the set-up is forgotten, as the checks below expect
        // exactly one entry in each list.
        m_service.notified.clear();
        m_service.closed.clear();
        m_world->store->eventsPart()->announceInvites();
        QTRY_COMPARE_WITH_TIMEOUT(m_service.notified.size(), 1, 30000);
        const FakeNotificationService::Notified shown = m_service.notified[0];
        // A notification's summary is plain text, unlike its body, which may hold markup, so the
        // angle brackets must arrive unescaped.
        QCOMPARE(shown.summary, u"Invitation: Budget <review>"_s);
        QVERIFY(shown.body.endsWith(u"From Bo Berg."_s));
        QVERIFY(shown.actions.contains(u"app.plenwick.mac.invite.accept"_s));

        // Accept, pressed on the desktop's notification.
        m_service.invoke(shown.id, u"app.plenwick.mac.invite.accept"_s);
        // The whole list is compared: this notification is withdrawn, once, and no other.
        QTRY_COMPARE_WITH_TIMEOUT(m_service.closed, QList<quint32>{shown.id}, 30000);
        // Until the overlays are gone the store may still be showing the answer it assumed. After
        // that, inFeed() reads what came back from the calendar.
        QVERIFY(QTest::qWaitFor([this] { return !m_world->store->eventsPart()->hasPendingOverlays(); }, 30000));
        const std::optional<CalendarEvent> answered = inFeed(key);
        QVERIFY(answered);
        QCOMPARE(answered->myResponse, u"accepted"_s);
        // A failed answer would leave its message here even if the feed looked right.
        QCOMPARE(m_world->store->lastError(), std::nullopt);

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

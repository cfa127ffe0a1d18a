// Calendar changes end to end through the central store: the store's own
// operation changes the event on screen at once, its writer (chosen by the
// account's provider, with tokens from the provider's sign-in object) writes to
// the stand-in, the broker's poll mirrors the write into the change feed, the
// store pulls and publishes it, and the pending overlay is retired, with
// nothing left behind. One road each for create, move and reply, on Google and
// on Outlook.
#include "CalendarStandIn.h"
#include "Models/EventDraft.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/ServiceError.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

namespace tst_StoreCalendarRoads {
using namespace Qt::StringLiterals;

namespace {

const QString kGoogle = u"ann@acme.example"_s;
const QString kOutlook = u"ann@contoso.example"_s;

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

QJsonObject attendee(const QString& email, const QString& name, const QString& status, bool organizer = false) {
    QJsonObject a{{"email", email}, {"responseStatus", status}};
    if (!name.isEmpty()) a.insert("displayName", name);
    if (organizer) a.insert("organizer", true);
    return a;
}

}  // namespace

class TestStoreCalendarRoads : public QObject {
    Q_OBJECT

    calendarstandin::Cases m_cases;
    DevServerProcess& m_server = m_cases.server;

    // One signed-in user with a Google and an Outlook account, and the store the
    // program would build for them, its writers and poller on the stand-in.
    std::unique_ptr<calendarstandin::World> m_world;

    calendarstandin::World& world(QUrl calendarHost = {}) {
        m_world = std::make_unique<calendarstandin::World>(
            m_server,
            calendarstandin::Options{
                .keychainPrefix = u"tst_StoreCalendarRoads.%1."_s.arg(m_cases.counter),
                .accounts = {{.email = kGoogle}, {.email = kOutlook, .provider = CalendarProvider::microsoft}},
                .calendarHost = std::move(calendarHost)});
        return *m_world;
    }

    AppStore& store() const { return *m_world->store; }
    CalendarEvents& events() const { return *m_world->store->eventsPart(); }

    // What a refresh does with the feed: pull it and publish.
    void publish() { m_world->publish(); }

    GCalendar calendarOf(const QString& email) const {
        for (const GCalendar& c : store().calendars())
            if (c.accountEmail == email && c.isPrimary) return c;
        for (const GCalendar& c : store().calendars())
            if (c.accountEmail == email) return c;
        return {};
    }

    QList<CalendarEvent> shown(const QString& title) const {
        QList<CalendarEvent> out;
        for (const CalendarEvent& e : store().events())
            if (e.title == title) out.append(e);
        return out;
    }

    std::optional<CalendarEvent> inFeed(const QString& key) const {
        const CalendarEvent* event = store().feed().events().find(key);
        return event ? std::optional(*event) : std::nullopt;
    }

    // Seeds one event on the stand-in's calendar and brings it into the store; its key.
    QString seed(bool outlook, const QJsonObject& event) {
        const QString email = outlook ? kOutlook : kGoogle;
        const GCalendar calendar = calendarOf(email);
        const auto seeded = m_server.postJson(u"/_dev/sim/events"_s, {{"provider", outlook ? "microsoft" : "google"},
                                                                      {"account", email},
                                                                      {"calendarId", calendar.id},
                                                                      {"events", QJsonArray{event}}});
        if (seeded.status != 200) qWarning("seed: %s", seeded.body.constData());
        asynctest::run(m_world->poller->poll(outlook ? ProviderKind::microsoft : ProviderKind::google, email, {}));
        publish();
        return email + u'|' + calendar.id + u'|' + event.value("id").toString();
    }

    // The writes and the re-reads after them run on their own; waits until
    // the store holds no pending change any more.
    bool settled() {
        return QTest::qWaitFor([this] { return !events().hasPendingOverlays() && !events().isCreatingEvent(); }, 30000);
    }

    // Nothing left behind: no overlay, no error, no event shown twice, and
    // what the store shows is what the feed holds.
    void checkNothingLeft() {
        QVERIFY(!events().hasPendingOverlays());
        QCOMPARE(store().lastError(), std::nullopt);
        QSet<QString> ids;
        for (const CalendarEvent& e : store().events()) {
            QVERIFY2(!ids.contains(e.id), qPrintable(e.id));
            ids.insert(e.id);
            QCOMPARE(inFeed(e.id), std::optional(e));
        }
        QCOMPARE(ids.size(), store().feed().events().size());
        // A fresh pull changes nothing.
        const QList<CalendarEvent> before = store().events();
        publish();
        QCOMPARE(store().events(), before);
    }

private slots:
    void initTestCase() { QVERIFY(m_cases.start()); }
    void init() { QVERIFY(m_cases.begin()); }
    void cleanup() {
        m_world.reset();
        QCOMPARE(m_cases.end(), 0);
    }

    void road_data() {
        QTest::addColumn<bool>("outlook");
        QTest::newRow("Google") << false;
        QTest::newRow("Outlook") << true;
    }

    // A new event from the composer: shown as a pending create at once, then
    // replaced by the feed's copy under the same key.
    void create_data() { road_data(); }
    void create() {
        QFETCH(bool, outlook);
        world();
        const QString email = outlook ? kOutlook : kGoogle;
        const GCalendar calendar = calendarOf(email);
        QVERIFY(!calendar.id.isEmpty());

        EventDraft draft;
        draft.title = u"Design review"_s;
        draft.calendarKey = calendar.key();
        draft.start = utc("2026-03-04T14:00:00Z");
        draft.durationMinutes = 45;
        draft.guests = {GuestPick{u"bo@acme.example"_s, u"Bo Berg"_s, std::nullopt}};
        QVERIFY(asynctest::run(events().createEvent(draft, false)));

        // On screen before the feed has it.
        QCOMPARE(shown(u"Design review"_s).size(), 1);
        const CalendarEvent created = shown(u"Design review"_s).first();
        QVERIFY(events().pendingCreates().contains(created.id));
        QCOMPARE(created.calendarProvider, outlook ? std::optional(u"microsoft"_s) : std::nullopt);

        QVERIFY(settled());
        const std::optional<CalendarEvent> arrived = inFeed(created.id);
        QVERIFY(arrived);
        QCOMPARE(shown(u"Design review"_s), QList<CalendarEvent>{*arrived});
        QCOMPARE(arrived->start, utc("2026-03-04T14:00:00Z"));
        QCOMPARE(arrived->end, utc("2026-03-04T14:45:00Z"));
        QVERIFY(arrived->isOrganizedByMe());
        // The guest is invited (Graph lists the guests without the organiser).
        QVERIFY(std::any_of(arrived->attendees.cbegin(), arrived->attendees.cend(),
                            [](const Attendee& a) { return a.email == u"bo@acme.example"_s; }));
        checkNothingLeft();
    }

    // A meeting dragged to another time: Google asks whether to tell the
    // guests (yes), Outlook tells them anyway.
    void move_data() { road_data(); }
    void move() {
        QFETCH(bool, outlook);
        world();
        const QString email = outlook ? kOutlook : kGoogle;
        const QString key =
            seed(outlook, QJsonObject{{"id", "sync1"},
                                      {"summary", "Weekly sync"},
                                      {"timeZone", "UTC"},
                                      {"organizer", QJsonObject{{"email", email}}},
                                      {"start", QJsonObject{{"dateTime", "2026-03-04T10:00:00Z"}}},
                                      {"end", QJsonObject{{"dateTime", "2026-03-04T10:30:00Z"}}},
                                      {"attendees", QJsonArray{attendee(email, {}, "accepted", true),
                                                               attendee("bo@acme.example", "Bo Berg", "accepted")}}});
        const std::optional<CalendarEvent> before = inFeed(key);
        QVERIFY(before);
        QVERIFY(before->isOrganizedByMe());

        events().moveEvent(*before, utc("2026-03-05T15:00:00Z"));
        if (!outlook) {
            QVERIFY(events().pendingEventChange());
            events().resolvePendingEventChange(true);
        }
        QVERIFY(!events().pendingEventChange());
        // Moved on screen at once, before the stand-in has it.
        QCOMPARE(shown(u"Weekly sync"_s).value(0).start, utc("2026-03-05T15:00:00Z"));
        QVERIFY(events().pendingEdits().contains(key));

        QVERIFY(settled());
        const std::optional<CalendarEvent> after = inFeed(key);
        QVERIFY(after);
        QCOMPARE(after->start, utc("2026-03-05T15:00:00Z"));
        QCOMPARE(after->end, utc("2026-03-05T15:30:00Z"));
        QCOMPARE(after->attendees, before->attendees);
        QCOMPARE(shown(u"Weekly sync"_s), QList<CalendarEvent>{*after});
        checkNothingLeft();
    }

    // An invitation accepted: the answer shows at once, comes back through the
    // feed, and every other guest keeps their name and answer.
    void reply_data() { road_data(); }
    void reply() {
        QFETCH(bool, outlook);
        world();
        const QString email = outlook ? kOutlook : kGoogle;
        const QString key = seed(
            outlook, QJsonObject{{"id", "invite1"},
                                 {"summary", "Budget"},
                                 {"timeZone", "UTC"},
                                 {"organizer", QJsonObject{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"}}},
                                 {"start", QJsonObject{{"dateTime", "2026-03-06T10:00:00Z"}}},
                                 {"end", QJsonObject{{"dateTime", "2026-03-06T11:00:00Z"}}},
                                 {"attendees", QJsonArray{attendee("bo@acme.example", "Bo Berg", "accepted", true),
                                                          attendee(email, {}, "needsAction"),
                                                          attendee("cara@acme.example", "Cara", "tentative")}}});
        const std::optional<CalendarEvent> invite = inFeed(key);
        QVERIFY(invite && invite->needsMyReply());

        auto answer = events().respond(*invite, u"accepted"_s);
        // Shown as answered before the stand-in has it.
        QCOMPARE(shown(u"Budget"_s).value(0).myResponse, u"accepted"_s);
        asynctest::run(std::move(answer));

        QVERIFY(settled());
        const std::optional<CalendarEvent> answered = inFeed(key);
        QVERIFY(answered);
        QCOMPARE(answered->myResponse, u"accepted"_s);
        QCOMPARE(answered->attendees.size(), 3);
        QCOMPARE(answered->attendees[0].name, u"Bo Berg"_s);
        QCOMPARE(answered->attendees[0].responseStatus, u"accepted"_s);
        QCOMPARE(answered->attendees[2].name, u"Cara"_s);
        QCOMPARE(answered->attendees[2].responseStatus, u"tentative"_s);
        QCOMPARE(shown(u"Budget"_s), QList<CalendarEvent>{*answered});
        QVERIFY(!answered->needsMyReply());
        QVERIFY(store().pendingReplies().isEmpty());
        checkNothingLeft();
    }

    // With the calendar out of reach, a move goes back where it was and a
    // create keeps its draft; the error line says so in the user's words.
    void calendarOutOfReach_data() {
        QTest::addColumn<bool>("outlook");
        QTest::addColumn<bool>("create");
        QTest::newRow("Google, a move") << false << false;
        QTest::newRow("Outlook, a move") << true << false;
        QTest::newRow("Google, a create") << false << true;
    }
    void calendarOutOfReach() {
        QFETCH(bool, outlook);
        QFETCH(bool, create);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QUrl nowhere(u"http://127.0.0.1:%1"_s.arg(closed.serverPort()));
        closed.close();
        world(nowhere);
        const QString email = outlook ? kOutlook : kGoogle;
        const QString unreachable = QString::fromLatin1(ServiceError::kUnreachable);

        if (create) {
            EventDraft draft;
            draft.title = u"Offline plan"_s;
            draft.calendarKey = calendarOf(email).key();
            draft.start = utc("2026-03-04T14:00:00Z");
            draft.durationMinutes = 30;
            store().selectionPart()->setComposer(draft);
            QVERIFY(!asynctest::run(events().createEvent(draft, false)));
            QCOMPARE(store().lastError(), std::optional(u"Couldn't create event: "_s + unreachable));
            QCOMPARE(store().selectionPart()->composer(), std::optional(draft));
            QVERIFY(shown(u"Offline plan"_s).isEmpty());
            return;
        }
        // The event reaches the store through the feed, as ever; only its calendar is out of reach.
        seed(outlook, QJsonObject{{"id", "overlap1"},
                                  {"summary", "Overlap B"},
                                  {"timeZone", "UTC"},
                                  {"organizer", QJsonObject{{"email", email}}},
                                  {"start", QJsonObject{{"dateTime", "2026-03-04T10:00:00Z"}}},
                                  {"end", QJsonObject{{"dateTime", "2026-03-04T10:30:00Z"}}}});
        const QList<CalendarEvent> before = shown(u"Overlap B"_s);
        QCOMPARE(before.size(), 1);

        events().moveEvent(before.first(), utc("2026-03-05T15:00:00Z"));
        QVERIFY(settled());
        // The refusal's line may come a turn after the overlay is taken back.
        QTRY_COMPARE_WITH_TIMEOUT(store().lastError(), std::optional(u"Couldn't update Overlap B: "_s + unreachable),
                                  30000);
        QCOMPARE(shown(u"Overlap B"_s), before);
    }

    // An answer to a Google event whose guests do not list the account's address
    // (it came through a group): the error line says so plainly, and the answer
    // is taken back on screen.
    void replyWithoutAnInvitation() {
        world();
        const QString key =
            seed(false,
                 QJsonObject{{"id", "allhands1"},
                             {"summary", "All hands"},
                             {"timeZone", "UTC"},
                             {"organizer", QJsonObject{{"email", "bo@acme.example"}}},
                             {"start", QJsonObject{{"dateTime", "2026-03-06T10:00:00Z"}}},
                             {"end", QJsonObject{{"dateTime", "2026-03-06T11:00:00Z"}}},
                             {"attendees", QJsonArray{attendee("bo@acme.example", "Bo Berg", "accepted", true),
                                                      attendee("everyone@acme.example", "Everyone", "needsAction")}}});
        const std::optional<CalendarEvent> event = inFeed(key);
        QVERIFY(event);

        auto answer = events().respond(*event, u"accepted"_s);
        QCOMPARE(shown(u"All hands"_s).value(0).myResponse, u"accepted"_s);
        asynctest::run(std::move(answer));

        QVERIFY(settled());
        QCOMPARE(store().lastError(),
                 std::optional(u"Couldn't update RSVP: This event has no invitation for "_s + kGoogle + u'.'));
        QCOMPARE(shown(u"All hands"_s), QList<CalendarEvent>{*event});
        QVERIFY(store().pendingReplies().isEmpty());
        QCOMPARE(inFeed(key), event);
    }
};

QTEST_GUILESS_MAIN(TestStoreCalendarRoads)
}  // namespace tst_StoreCalendarRoads
#include "tst_StoreCalendarRoads.moc"

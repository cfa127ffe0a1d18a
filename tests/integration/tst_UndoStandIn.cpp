// Undo end to end through the store the program builds: the toast stack's
// Undo of a move, a resize, a delete and a create made on the grid, with the
// program's calendar writers and the broker's poll on the stand-in, each
// checked by what the stand-in's calendar holds afterwards and by the writes
// it was sent.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/EventDraft.h"
#include "ProviderAccounts.h"
#include "Services/GoogleAuth.h"
#include "Services/Persistence.h"
#include "Services/ProviderClient.h"
#include "Services/ServerFeed.h"
#include "Store/AppStoreSetup.h"
#include "Store/BrokerPoller.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/ProviderCalendarWriters.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"
#include "Support/ProviderRoots.h"
#include "Views/Main/UndoToast/UndoToastStackModel.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace tst_UndoStandIn {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kGoogle = u"ann@acme.example"_s;

QCoro::Task<QString> bearer(QString token) { co_return token; }

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

GoogleAccount account() {
    GoogleAccount a;
    a.email = kGoogle;
    a.name = u"Ann Lee"_s;
    a.isEnabled = true;
    a.addedAt = QDateTime::currentDateTimeUtc();
    a.provider = CalendarProvider::google;
    return a;
}

}  // namespace

class TestUndoStandIn : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    DevServerProcess m_server;

    // The signed-in user's store as the program builds it, on a clock the test moves.
    struct World {
        async::ManualClock clock{QDateTime::currentDateTimeUtc()};
        std::optional<ProviderClient> broker;
        std::unique_ptr<GoogleAuth> google;
        std::unique_ptr<ProviderCalendarWriters> writers;
        std::unique_ptr<BrokerPoller> poller;
        std::unique_ptr<AppStore> store;
        UndoToastStackModel toasts;
        GCalendar calendar;
    };
    std::unique_ptr<World> m_world;

    World& world() {
        auto w = std::make_unique<World>();
        const auto created = m_server.postJson(u"/_dev/users"_s, {{"email", "owner@example.com"}});
        const QString token = created.json.toObject().value("accessToken").toString();
        const QString userId = created.json.toObject().value("user").toObject().value("id").toString();
        provideraccounts::connect(m_server, token.toUtf8(), u"google"_s, kGoogle, u"Ann Lee"_s);
        w->broker.emplace(m_server.baseUrl(), [token] { return bearer(token); });
        const QString prefix = u"tst_UndoStandIn.%1."_s.arg(m_counter);
        w->google = std::make_unique<GoogleAuth>(SignInSetup{.providers = *w->broker, .keychainPrefix = prefix});
        GoogleAuth* google = w->google.get();
        w->writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token = [google](QString email) { return google->accessToken(email); },
                       .root = ProviderRoots::root(ProviderRoots::Service::googleCalendar, m_server.baseUrl())}});
        w->poller = std::make_unique<BrokerPoller>(*w->broker);
        w->store = std::make_unique<AppStore>(AppStore::Setup{
            .server = SyncAPI(m_server.baseUrl(), [token] { return bearer(token); },
                              [token](QString) { return bearer(token); }),
            .clock = &w->clock,
            .ports = {.calendarWriters = w->writers.get(), .providerPoller = w->poller.get()}});
        UserSession session;
        session.sub = userId;
        session.email = u"owner@example.com"_s;
        session.signedInAt = QDateTime::currentDateTimeUtc();
        w->store->setSession(session);
        w->store->setAccounts({account()});
        w->toasts.setStore(w->store.get());
        m_world = std::move(w);
        publish();
        for (const GCalendar& c : store().calendars())
            if (c.accountEmail == kGoogle && c.isPrimary) m_world->calendar = c;
        return *m_world;
    }

    AppStore& store() const { return *m_world->store; }
    CalendarEvents& events() const { return *m_world->store->eventsPart(); }
    UndoToastStackModel& toasts() const { return m_world->toasts; }

    void publish() {
        asynctest::run(store().feed().pull());
        store().publishFromFeed();
    }

    // What the stand-in's calendar holds for the event now, read through the broker's poll and the feed.
    std::optional<CalendarEvent> onCalendar(const QString& key) {
        asynctest::run(m_world->poller->poll(ProviderKind::google, kGoogle, {}));
        asynctest::run(store().feed().pull());
        const CalendarEvent* event = store().feed().events().find(key);
        return event ? std::optional(*event) : std::nullopt;
    }

    // The writes the calendar was sent since `since` (a sequence of the request log): "PATCH", "DELETE" …
    QStringList writesSince(int since) const {
        QStringList out;
        const auto log = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since));
        for (const QJsonValue& r : log.json.toObject().value("requests").toArray()) {
            const QJsonObject o = r.toObject();
            const QString method = o.value("method").toString();
            if (o.value("path").toString().contains(u"/calendar/v3/"_s) && method != u"GET"_s) out << method;
        }
        return out;
    }
    int requestMark() const {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInt();
    }

    QString seed(const QString& id, const char* start, const char* end) {
        const QJsonObject event{{"id", id},
                                {"summary", "Focus"},
                                {"timeZone", "UTC"},
                                {"organizer", QJsonObject{{"email", kGoogle}, {"self", true}}},
                                {"start", QJsonObject{{"dateTime", QString::fromLatin1(start)}}},
                                {"end", QJsonObject{{"dateTime", QString::fromLatin1(end)}}}};
        const auto seeded = m_server.postJson(u"/_dev/sim/events"_s, {{"provider", "google"},
                                                                     {"account", kGoogle},
                                                                     {"calendarId", m_world->calendar.id},
                                                                     {"events", QJsonArray{event}}});
        if (seeded.status != 200) qWarning("seed: %s", seeded.body.constData());
        asynctest::run(m_world->poller->poll(ProviderKind::google, kGoogle, {}));
        publish();
        return kGoogle + u'|' + m_world->calendar.id + u'|' + id;
    }

    std::optional<CalendarEvent> shown(const QString& key) const {
        for (const CalendarEvent& e : store().events())
            if (e.id == key) return e;
        return std::nullopt;
    }

    bool settled() {
        return QTest::qWaitFor([this] { return !events().hasPendingOverlays() && !events().isCreatingEvent(); }, 30000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(m_dir.path() + u"/cache"_s);
    }
    void init() {
        async::resetUnobservedFailures();
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir.path() + u'/' + QString::number(++m_counter));
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", false}}));
    }
    void cleanup() {
        m_world.reset();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        Persistence::flushAll();
        QCOMPARE(async::unobservedFailures(), 0);
    }

    // A move and a resize undone from the toast: the calendar is written
    // again and holds the first times.
    void moveOrResizeThenUndo_data() {
        QTest::addColumn<bool>("resize");
        QTest::newRow("move") << false;
        QTest::newRow("resize") << true;
    }
    void moveOrResizeThenUndo() {
        QFETCH(bool, resize);
        world();
        const QString key = seed(u"focus1"_s, "2026-03-04T10:00:00Z", "2026-03-04T11:00:00Z");
        const std::optional<CalendarEvent> before = shown(key);
        QVERIFY(before);
        if (resize) events().resizeEvent(*before, utc("2026-03-04T12:00:00Z"));
        else events().moveEvent(*before, utc("2026-03-04T14:00:00Z"));
        QVERIFY(events().undoableEdit());
        QVERIFY(settled());
        QCOMPARE(onCalendar(key).value_or(CalendarEvent{}).end,
                 resize ? utc("2026-03-04T12:00:00Z") : utc("2026-03-04T15:00:00Z"));
        const int mark = requestMark();

        QVERIFY(toasts().undo(u"edit"_s));
        QVERIFY(!events().undoableEdit());
        QCOMPARE(shown(key).value_or(CalendarEvent{}).start, before->start);
        QCOMPARE(shown(key).value_or(CalendarEvent{}).end, before->end);
        QVERIFY(settled());
        QCOMPARE(writesSince(mark), QStringList{u"PATCH"_s});
        const std::optional<CalendarEvent> back = onCalendar(key);
        QVERIFY(back);
        QCOMPARE(back->start, before->start);
        QCOMPARE(back->end, before->end);
        QCOMPARE(shown(key).value_or(CalendarEvent{}).start, before->start);
    }

    // A delete undone from the toast is never sent, however long after.
    void deleteThenUndo() {
        world();
        const QString key = seed(u"focus2"_s, "2026-03-04T10:00:00Z", "2026-03-04T11:00:00Z");
        const std::optional<CalendarEvent> before = shown(key);
        QVERIFY(before);
        const int mark = requestMark();
        events().cancelEvent(*before);
        QVERIFY(!shown(key));
        QVERIFY(events().undoableCancel());

        QVERIFY(toasts().undo(u"cancel"_s));
        QVERIFY(shown(key));
        m_world->clock.advance(CalendarEvents::kUndoCancelWindow + 1s);
        QVERIFY(settled());
        QCOMPARE(writesSince(mark), QStringList());
        QVERIFY(onCalendar(key));
        publish();
        QVERIFY(shown(key));
    }

    // An event created on the grid and undone from the toast is deleted on its calendar.
    void createThenUndo() {
        world();
        EventDraft draft;
        draft.title = u"Sketch"_s;
        draft.calendarKey = m_world->calendar.key();
        draft.start = utc("2026-03-04T14:00:00Z");
        draft.durationMinutes = 30;
        QVERIFY(asynctest::run(events().createEvent(draft, true)));
        QVERIFY(events().undoableCreate());
        const QString key = events().undoableCreate()->eventKey;
        QVERIFY(settled());
        QVERIFY(shown(key));

        const int mark = requestMark();
        QVERIFY(toasts().undo(u"create"_s));
        QVERIFY(QTest::qWaitFor([&] { return writesSince(mark).contains(u"DELETE"_s); }, 30000));
        QVERIFY(!shown(key));
    }
};

QTEST_GUILESS_MAIN(TestUndoStandIn)
}  // namespace tst_UndoStandIn
#include "tst_UndoStandIn.moc"

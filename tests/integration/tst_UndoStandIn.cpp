// Undo end to end through the store the program builds: the toast stack's
// Undo of a move, a resize, a delete and a create made on the grid, with the
// program's calendar writers and the broker's poll on the stand-in, each
// checked by what the stand-in's calendar holds afterwards and by the writes
// it was sent.
#include "CalendarStandIn.h"
#include "Models/EventDraft.h"
#include "Store/Events/CalendarEvents.h"
#include "Views/Main/UndoToast/UndoToastStackModel.h"

#include <QJsonArray>
#include <QTest>

namespace tst_UndoStandIn {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kGoogle = u"ann@acme.example"_s;

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

}  // namespace

class TestUndoStandIn : public QObject {
    Q_OBJECT

    calendarstandin::Cases m_cases;
    DevServerProcess& m_server = m_cases.server;

    // The signed-in user's store as the program builds it, on a clock the test moves.
    struct World {
        async::ManualClock clock{QDateTime::currentDateTimeUtc()};
        calendarstandin::World base;
        UndoToastStackModel toasts;
        GCalendar calendar;

        World(DevServerProcess& server, int counter)
            : base(server, {.keychainPrefix = u"tst_UndoStandIn.%1."_s.arg(counter),
                            .accounts = {{.email = kGoogle}},
                            .clock = &clock}) {
            toasts.setStore(base.store.get());
            calendar = base.primary(kGoogle);
        }
    };
    std::unique_ptr<World> m_world;

    World& world() {
        m_world = std::make_unique<World>(m_server, m_cases.counter);
        return *m_world;
    }

    AppStore& store() const { return *m_world->base.store; }
    CalendarEvents& events() const { return *store().eventsPart(); }
    UndoToastStackModel& toasts() const { return m_world->toasts; }

    void publish() { m_world->base.publish(); }

    // What the stand-in's calendar holds for the event now, read through the broker's poll and the feed.
    std::optional<CalendarEvent> onCalendar(const QString& key) {
        asynctest::run(m_world->base.poller->poll(ProviderKind::google, kGoogle, {}));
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
        asynctest::run(m_world->base.poller->poll(ProviderKind::google, kGoogle, {}));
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
    void initTestCase() { QVERIFY(m_cases.start()); }
    void init() { QVERIFY(m_cases.begin()); }
    void cleanup() {
        m_world.reset();
        QCOMPARE(m_cases.end(), 0);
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

// Undo end to end through the store the program builds: the toast stack's
// Undo of a move, a resize, a delete and a create made on the grid, with the
// program's calendar writers and the broker's poll on the stand-in, each
// checked by what the stand-in's calendar holds afterwards and by the writes
// it was sent.
#include "CalendarStandIn.h"
#include "Models/EventDraft.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Tasks/TaskStore.h"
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

    // Half an hour at 14:00 on the primary calendar, as the grid's one-line create makes it.
    EventDraft sketch() const {
        EventDraft draft;
        draft.title = u"Sketch"_s;
        draft.calendarKey = m_world->calendar.key();
        draft.start = utc("2026-03-04T14:00:00Z");
        draft.durationMinutes = 30;
        return draft;
    }

    std::optional<CalendarEvent> shown(const QString& key) const {
        for (const CalendarEvent& e : store().events())
            if (e.id == key) return e;
        return std::nullopt;
    }

    // Every write made so far has reached the calendar and the feed shows it; a
    // held-back cancel may wait still.
    bool written() {
        return QTest::qWaitFor(
            [this] {
                return events().pendingEdits().isEmpty() && events().pendingCreates().isEmpty() &&
                       !events().isCreatingEvent();
            },
            30000);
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
        QVERIFY(asynctest::run(events().createEvent(sketch(), true)));
        QVERIFY(events().undoableCreate());
        const QString key = events().undoableCreate()->eventKey;
        QVERIFY(settled());
        QVERIFY(shown(key));

        const int mark = requestMark();
        QVERIFY(toasts().undo(u"create"_s));
        QVERIFY(QTest::qWaitFor([&] { return writesSince(mark).contains(u"DELETE"_s); }, 30000));
        QVERIFY(!shown(key));
    }

    // Several changes in a row, then Ctrl+Z (the toast that claims it): the
    // newest change is taken back, whatever kind it is, with the writes that
    // takes, and every other change stands.
    void ctrlZTakesBackTheNewest_data() {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("writes");
        // Toasts left: a move and a task's change share one offer, the newer replacing the older.
        QTest::addColumn<int>("left");
        const QStringList none;
        QTest::newRow("made on the grid, then deleted")
            << QStringList{u"create"_s, u"delete the created"_s} << none << 1;
        QTest::newRow("deleted, then another made")
            << QStringList{u"delete the seeded"_s, u"create"_s} << QStringList{u"DELETE"_s} << 1;
        QTest::newRow("made, then moved another")
            << QStringList{u"create"_s, u"move the seeded"_s} << QStringList{u"PATCH"_s} << 1;
        QTest::newRow("moved, then a task completed")
            << QStringList{u"move the seeded"_s, u"complete a task"_s} << none << 0;
        QTest::newRow("a task completed, then moved")
            << QStringList{u"complete a task"_s, u"move the seeded"_s} << QStringList{u"PATCH"_s} << 0;
        QTest::newRow("deleted, then a task completed")
            << QStringList{u"delete the seeded"_s, u"complete a task"_s} << none << 1;
    }
    void ctrlZTakesBackTheNewest() {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, writes);
        QFETCH(int, left);
        world();
        const QString seeded = seed(u"focus3"_s, "2026-03-04T10:00:00Z", "2026-03-04T11:00:00Z");
        const CalendarEvent before = shown(seeded).value_or(CalendarEvent{});
        QVERIFY(!before.id.isEmpty());
        const std::optional<TaskItem> task = store().taskStorePart()->addTask(u"Water the plants"_s, std::nullopt);
        QVERIFY(task);
        QString created;
        for (const QString& change : std::as_const(changes)) {
            if (change == u"create"_s) {
                QVERIFY(asynctest::run(events().createEvent(sketch(), true)));
                created = events().undoableCreate().value_or(UndoableCreate{}).eventKey;
            } else if (change == u"delete the created"_s) {
                events().cancelEvent(shown(created).value_or(CalendarEvent{}));
            } else if (change == u"delete the seeded"_s) {
                events().cancelEvent(before);
            } else if (change == u"move the seeded"_s) {
                events().moveEvent(before, utc("2026-03-04T16:00:00Z"));
            } else {
                store().taskStorePart()->toggleComplete(*task, true);
            }
            // A second apart, as a hand makes them.
            m_world->clock.advance(1s);
        }
        QVERIFY(written());
        const int mark = requestMark();

        const QString last = changes.last();
        const QString owner = toasts().shortcutOwner();
        QVERIFY(toasts().undo(owner));
        // The other changes' offers still stand.
        QCOMPARE(toasts().rows()->count(), left);
        QVERIFY(QTest::qWaitFor([&] { return writesSince(mark).size() >= writes.size(); }, 30000));
        QVERIFY(written());
        QCOMPARE(writesSince(mark), writes);

        const auto taken = [&](const QString& change) { return change == last; };
        for (const QString& change : std::as_const(changes)) {
            if (change == u"create"_s) {
                // Made and kept, or made and deleted again; a delete of it taken back leaves it shown.
                QCOMPARE(bool(shown(created)), !taken(change) && !(changes.contains(u"delete the created"_s) &&
                                                                   !taken(u"delete the created"_s)));
            } else if (change == u"delete the created"_s) {
                QCOMPARE(bool(shown(created)), taken(change));
            } else if (change == u"delete the seeded"_s) {
                QCOMPARE(bool(shown(seeded)), taken(change));
            } else if (change == u"move the seeded"_s) {
                QCOMPARE(shown(seeded).value_or(CalendarEvent{}).start,
                         taken(change) ? before.start : utc("2026-03-04T16:00:00Z"));
            } else {
                QCOMPARE(store().taskStorePart()->task(task->id).value_or(TaskItem{}).isCompleted, !taken(change));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUndoStandIn)
}  // namespace tst_UndoStandIn
#include "tst_UndoStandIn.moc"

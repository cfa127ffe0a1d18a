// A proposed event created on a chosen calendar (the find-time card's send):
// what it shows at once and reads afterwards, and what it leaves alone when
// the write fails or the answer comes for a session that has ended.

#include "WritesWorld.h"

#include "AsyncTest.h"

#include "Store/AppStore.h"

#include <QTest>

namespace tst_ProposedEvents {
using namespace Qt::StringLiterals;
using namespace writes;

namespace {

EventDraft proposal(const QString& calendarKey) {
    EventDraft d;
    d.title = u"Q4 dates"_s;
    d.calendarKey = calendarKey;
    d.start = kNow.addSecs(3600 * 5);
    d.durationMinutes = 30;
    d.addMeet = true;
    d.guests = {GuestPick{u"maya@acme.com"_s, std::nullopt, std::nullopt}};
    return d;
}

GCalendar calendarOf(const QString& key) {
    for (const GCalendar& c : World::calendars())
        if (c.key() == key) return c;
    return {};
}

}  // namespace

class TestProposedEvents : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void theCreatedEventShowsAtOnceAndItsCalendarIsReadAgain() {
        auto create = w().events().createOnCalendar(proposal(kTeam), calendarOf(kTeam));
        QCOMPARE(w().writers.calls.pending(), QStringList{u"create "_s + kTeam + u" Q4 dates 30m guests=1 meet"_s});
        w().writers.calls.complete();
        const std::optional<CalendarEvent> made = asynctest::run(std::move(create));
        QVERIFY(made);
        const QString id = kTeam + u"|created-1"_s;
        QCOMPARE(made->id, id);
        QCOMPARE(w().shown(), QStringList{id + u" 14:00-14:30 Q4 dates"_s});
        QVERIFY(w().events().pendingCreates().contains(id));
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com team"_s});
        // Nothing of the composer's: no selection, no popover, no undo offer of its own.
        QCOMPARE(w().selection().selectedEventID(), std::nullopt);
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
    }

    void aFailedWriteIsThrownAndRecordsNothing() {
        auto create = w().events().createOnCalendar(proposal(kTeam), calendarOf(kTeam));
        w().writers.calls.fail(u"create"_s, APIError::http(403, u"forbidden"_s));
        QVERIFY_THROWS_EXCEPTION(APIError, asynctest::run(std::move(create)));
        QCOMPARE(w().store->events(), QList<CalendarEvent>());
        QVERIFY(w().events().pendingCreates().isEmpty());
        QCOMPARE(w().poller.calls.all(), QStringList());
        // The store's error line is the card's business, not the store's.
        QCOMPARE(w().store->lastError(), std::nullopt);
    }

    void anAnswerAfterASignOutRecordsNothing() {
        auto create = w().events().createOnCalendar(proposal(kTeam), calendarOf(kTeam));
        w().store->setSession(std::nullopt);
        w().writers.calls.complete();
        QCOMPARE(asynctest::run(std::move(create)), std::nullopt);
        QCOMPARE(w().store->events(), QList<CalendarEvent>());
        QVERIFY(w().events().pendingCreates().isEmpty());
        QCOMPARE(w().poller.calls.all(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProposedEvents)
}  // namespace tst_ProposedEvents
#include "tst_ProposedEvents.moc"

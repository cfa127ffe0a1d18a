// The local changes laid over the feed's events until the feed shows them:
// their order, their windows and how each ends.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncClock.h"

#include <QTest>

#include <functional>
#include <memory>

namespace tst_PendingOverlays {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

namespace {

// Tuesday 4 March 2025, 09:00 UTC, which is 1741078800 in epoch seconds. The key test spells that
// number out.
const QDateTime kStart = at("2025-03-04T09:00:00Z");
const QString kCal = u"ann@acme.com|primary"_s;

// The day is a day of March 2025: 4 leaves kStart as it is and 3 gives Monday the 3rd at the same
// hour, each lasting 30 minutes. The answer is stored twice, in myResponse and on the attendee
// marked isSelf, and both start as needsAction, so a test can tell which of the two an overlay has
// changed.
CalendarEvent occurrence(const QString& eventId, const QString& title = u"Weekly"_s, int day = 4) {
    const QDateTime start = kStart.addDays(day - 4);
    CalendarEvent e = event(kCal + u'|' + eventId, title, start, start.addSecs(1800));
    Attendee me;
    me.email = u"ann@acme.com"_s;
    me.isSelf = true;
    me.responseStatus = u"needsAction"_s;
    Attendee other;
    other.email = u"bob@acme.com"_s;
    other.responseStatus = u"accepted"_s;
    e.attendees = {me, other};
    e.myResponse = u"needsAction"_s;
    return e;
}

// "<event id> <title> <my answer>/<my attendee's answer>" per published event.
QStringList describe(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) {
        // Stays empty when no attendee is marked as self, so such an event prints nothing after
        // the slash.
        QString self;
        for (const Attendee& a : e.attendees)
            if (a.isSelf) self = a.responseStatus;
        // The four values go in with one arg call, so a percent sign in a title is not taken for a
        // further placeholder.
        out << u"%1 %2 %3/%4"_s.arg(e.eventId, e.title, e.myResponse.value_or(u"-"_s), self);
    }
    return out;
}

using Record = std::function<void(CalendarEvents&, const QDateTime& now)>;

}  // namespace

// Each row records entries in the store's pending tables, lets time pass on a manual clock,
// publishes a feed and checks two things: the events that come out and how many entries remain.
// Publishing is therefore also what ends an entry, either because the feed has caught up or
// because its window is over. The later tests cover the keys, saving, and the cost of publishing
// when nothing applies.
class TestPendingOverlays : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    // The store gets a raw pointer to this clock, so the clock is declared before the store and is
    // destroyed after it.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    // The four overlays in the order publishing runs them.
    QList<CalendarEvent> publish(QList<CalendarEvent> events, const QSet<QString>& hidden = {}) {
        // The order matters. Edits run before creates, so an edit never reaches an event that
        // creates adds in the same pass. Removals run last, so they can hide a created event too.
        // Each step changes the one list in place.
        CalendarEvents& part = *m_store->eventsPart();
        part.applyPendingReplies(events);
        part.applyPendingEdits(events);
        part.applyPendingCreates(events, hidden);
        part.applyPendingRemovals(events);
        return events;
    }

private slots:
    void init() {
        m_data.emplace();
        // One day before kStart, so entries are recorded at 3 March 09:00 UTC and their age is
        // counted from there.
        m_clock = std::make_unique<async::ManualClock>(kStart.addDays(-1));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
    }

    void cleanup() {
        // The store goes before the scratch data. The clock stays until the next init replaces it,
        // when no store points at it any more.
        m_store.reset();
        m_data.reset();
    }

    void overlays_data() {
        QTest::addColumn<QList<CalendarEvent>>("feed");
        QTest::addColumn<Record>("record");
        // The age of the entries at publication. The rows use it to stand just inside a window or
        // exactly on its end.
        QTest::addColumn<int>("secondsLater");
        // Ids of events that must not be shown. Only the step for created events receives them.
        QTest::addColumn<QSet<QString>>("hidden");
        QTest::addColumn<QStringList>("published");
        // Counted over all four pending tables together, so a row with two entries can expect 2.
        QTest::addColumn<int>("entriesLeft");

        const CalendarEvent mon = occurrence(u"weekly_20250303T090000Z"_s, u"Weekly"_s, 3);
        const CalendarEvent tue = occurrence(u"weekly_20250304T090000Z"_s, u"Weekly"_s, 4);
        const CalendarEvent solo = occurrence(u"solo"_s, u"Solo"_s);
        // The key is built from Monday's event alone but stands for the whole series: the time
        // suffix is cut off, so Tuesday's event has the same key.
        const auto declineSeries = [mon](CalendarEvents& p, const QDateTime& now) {
            p.pendingReplies().insert(CalendarEvents::replyKey(mon), {u"declined"_s, now});
        };
        // Only myResponse changes and the attendee keeps needsAction. A published
        // "declined/needsAction" thus shows the feed's own event, while "declined/declined" shows
        // that the overlay wrote it.
        CalendarEvent monDeclined = mon;
        monDeclined.myResponse = u"declined"_s;
        CalendarEvent tueDeclined = tue;
        tueDeclined.myResponse = u"declined"_s;

        QTest::newRow("an answer shows on every occurrence of its series")
            << QList{mon, tue, solo} << Record(declineSeries) << 0 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly declined/declined"_s,
                           u"weekly_20250304T090000Z Weekly declined/declined"_s,
                           u"solo Solo needsAction/needsAction"_s}
            << 1;
        // Both occurrences already carry the answer, so nothing is laid over them and the entry is
        // dropped.
        QTest::newRow("an answer the feed shows on every occurrence ends")
            << QList{monDeclined, tueDeclined} << Record(declineSeries) << 0 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly declined/needsAction"_s,
                           u"weekly_20250304T090000Z Weekly declined/needsAction"_s}
            << 0;
        // One occurrence still disagrees, which keeps the entry for the whole series. Monday
        // passes through unchanged and only Tuesday is overlaid.
        QTest::newRow("an answer shown on one occurrence only stays")
            << QList{monDeclined, tue} << Record(declineSeries) << 0 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly declined/needsAction"_s,
                           u"weekly_20250304T090000Z Weekly declined/declined"_s}
            << 1;
        // A missing series is no confirmation: the entry waits for it. Removals work the other way
        // round, where absence is what confirms them.
        QTest::newRow("an answer whose event the feed lacks stays")
            << QList{solo} << Record(declineSeries) << 0 << QSet<QString>()
            << QStringList{u"solo Solo needsAction/needsAction"_s} << 1;
        // The window for answers is 21600 seconds, six hours. At 21599 the answer still covers the
        // feed's.
        QTest::newRow("an answer just inside its window")
            << QList{mon} << Record(declineSeries) << 21599 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly declined/declined"_s} << 1;
        // The end is exclusive: at exactly 21600 seconds the entry is gone and the feed's
        // needsAction shows again.
        QTest::newRow("an answer at the edge of its window ends")
            << QList{mon} << Record(declineSeries) << 21600 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly needsAction/needsAction"_s} << 0;
        // The ids still look like two occurrences of one series, but for this provider the suffix
        // is not taken as a sign of one. The answer to Monday leaves Tuesday at needsAction.
        CalendarEvent graphMon = mon;
        graphMon.calendarProvider = u"microsoft"_s;
        CalendarEvent graphTue = tue;
        graphTue.calendarProvider = u"microsoft"_s;
        QTest::newRow("a Microsoft occurrence without a series answers alone")
            << QList{graphMon, graphTue} << Record([graphMon](CalendarEvents& p, const QDateTime& now) {
                   p.pendingReplies().insert(CalendarEvents::replyKey(graphMon), {u"accepted"_s, now});
               })
            << 0 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly accepted/accepted"_s,
                           u"weekly_20250304T090000Z Weekly needsAction/needsAction"_s}
            << 1;

        // Start and end are copied from the event, so the rows below vary only the title and the
        // place.
        const auto rename = [solo](const QString& title, const QString& location) {
            return Record([solo, title, location](CalendarEvents& p, const QDateTime& now) {
                p.pendingEdits().insert(solo.id, {{title, location, QString(), solo.start, solo.end}, now});
            });
        };
        // Edits last 600 seconds, so 599 is the last whole second at which the new title shows.
        QTest::newRow("an edit the feed lacks is laid over it")
            << QList{solo} << rename(u"Renamed"_s, QString()) << 599 << QSet<QString>()
            << QStringList{u"solo Renamed needsAction/needsAction"_s} << 1;
        QTest::newRow("an edit at the edge of its window ends")
            << QList{solo} << rename(u"Renamed"_s, QString()) << 600 << QSet<QString>()
            << QStringList{u"solo Solo needsAction/needsAction"_s} << 0;
        // Title and times equal the feed's and only the place differs. That does not keep an edit
        // pending, so no entry is left after one publication.
        QTest::newRow("an edit of the place only ends at the first publication")
            << QList{solo} << rename(u"Solo"_s, u"Room 4"_s) << 0 << QSet<QString>()
            << QStringList{u"solo Solo needsAction/needsAction"_s} << 0;

        const CalendarEvent created = occurrence(u"new"_s, u"Created"_s);
        const Record create = [created](CalendarEvents& p, const QDateTime& now) {
            p.pendingCreates().insert(created.id, {created, now});
        };
        // The feed gives weekly before solo, yet the result is new, solo, weekly: with a created
        // event added, the list is ordered by key and not by start or arrival.
        QTest::newRow("a created event shows among the feed's by key")
            << QList{mon, solo} << create << 0 << QSet<QString>()
            << QStringList{u"new Created needsAction/needsAction"_s, u"solo Solo needsAction/needsAction"_s,
                           u"weekly_20250303T090000Z Weekly needsAction/needsAction"_s}
            << 1;
        // The same id with another title. The id alone decides that the event has arrived, and the
        // feed's version wins.
        CalendarEvent delivered = created;
        delivered.title = u"Created (server)"_s;
        QTest::newRow("the feed's copy replaces a created event")
            << QList{delivered} << create << 0 << QSet<QString>()
            << QStringList{u"new Created (server) needsAction/needsAction"_s} << 0;
        // Hidden is not the same as delivered: the event is left out of the list but its entry
        // remains for a later publication.
        QTest::newRow("a created task block stays hidden and pending")
            << QList{solo} << create << 0 << QSet<QString>{created.id}
            << QStringList{u"solo Solo needsAction/needsAction"_s} << 1;
        QTest::newRow("a created event at the edge of its window ends")
            << QList{solo} << create << 600 << QSet<QString>() << QStringList{u"solo Solo needsAction/needsAction"_s}
            << 0;
        // The feed is empty, so the edit finds nothing to change and the created event keeps its
        // own title. Both entries remain, hence 2.
        QTest::newRow("an edit is never laid over a created event")
            << QList<CalendarEvent>() << Record([created, create](CalendarEvents& p, const QDateTime& now) {
                   create(p, now);
                   p.pendingEdits().insert(created.id, {{u"Edited"_s, {}, {}, created.start, created.end}, now});
               })
            << 0 << QSet<QString>() << QStringList{u"new Created needsAction/needsAction"_s} << 2;
        // The created event is added first and then hidden by the removal. The removal has met its
        // event, so it does not count as confirmed, and both entries stay.
        QTest::newRow("created, then cancelled: stays hidden")
            << QList{solo} << Record([created, create](CalendarEvents& p, const QDateTime& now) {
                   create(p, now);
                   p.pendingRemovals().insert(CalendarEvents::removalKey(created), now);
               })
            << 0 << QSet<QString>() << QStringList{u"solo Solo needsAction/needsAction"_s} << 2;

        const auto cancel = [](const CalendarEvent& e) {
            return Record([e](CalendarEvents& p, const QDateTime& now) {
                p.pendingRemovals().insert(CalendarEvents::removalKey(e), now);
            });
        };
        // The removal key carries no calendar, so one entry hides both copies. At 1799 seconds the
        // window of 1800, half an hour, is still open.
        QTest::newRow("a cancelled event is hidden in every calendar")
            << QList{solo, occurrence(u"solo"_s, u"Solo"_s)} << cancel(solo) << 1799 << QSet<QString>() << QStringList()
            << 1;
        QTest::newRow("a cancelled event the feed still has after the window shows again")
            << QList{solo} << cancel(solo) << 1800 << QSet<QString>()
            << QStringList{u"solo Solo needsAction/needsAction"_s} << 0;
        // The title is part of the removal key, so the changed event no longer matches. It shows,
        // and the entry ends as if the old event had left the feed.
        CalendarEvent changedBySomeoneElse = solo;
        changedBySomeoneElse.title = u"Solo (moved)"_s;
        QTest::newRow("a cancelled event someone else changed shows, the removal ends")
            << QList{changedBySomeoneElse} << cancel(solo) << 0 << QSet<QString>()
            << QStringList{u"solo Solo (moved) needsAction/needsAction"_s} << 0;
        QTest::newRow("a removal the feed confirms ends")
            << QList{mon} << cancel(solo) << 0 << QSet<QString>()
            << QStringList{u"weekly_20250303T090000Z Weekly needsAction/needsAction"_s} << 0;
    }

    void overlays() {
        QFETCH(QList<CalendarEvent>, feed);
        QFETCH(Record, record);
        QFETCH(int, secondsLater);
        QFETCH(QSet<QString>, hidden);
        QFETCH(QStringList, published);
        QFETCH(int, entriesLeft);

        CalendarEvents& part = *m_store->eventsPart();
        // Entries are stamped before the clock moves, so secondsLater is exactly their age when
        // published.
        record(part, m_clock->now());
        QVERIFY(part.hasPendingOverlays());
        m_clock->advance(std::chrono::seconds(secondsLater));
        QCOMPARE(describe(publish(feed, hidden)), published);
        // Counted after publishing, since that is the step that drops finished entries.
        const qsizetype left = part.pendingReplies().size() + part.pendingEdits().size() +
                               part.pendingCreates().size() + part.pendingRemovals().size();
        QCOMPARE(left, qsizetype(entriesLeft));
    }

    void keys() {
        // The title contains the key's own separator. It goes into the key as it is, without
        // escaping.
        CalendarEvent e = occurrence(u"weekly_20250304T090000Z"_s, u"A|B"_s);
        // Half a second past kStart: times in the key keep their fraction, giving "1741078800.5",
        // and a whole second is written with ".0".
        e.start = QDateTime::fromMSecsSinceEpoch(1741078800500, Qt::UTC);
        QCOMPARE(CalendarEvents::replyKey(e), u"ann@acme.com|primary|weekly"_s);
        QCOMPARE(CalendarEvents::removalKey(e),
                 u"weekly_20250304T090000Z|A|B|1741078800.5|"_s + QString::number(e.end.toSecsSinceEpoch()) + u".0"_s);
    }

    void answersSurviveARestart() {
        const CalendarEvent e = occurrence(u"solo"_s);
        m_store->eventsPart()->pendingReplies().insert(CalendarEvents::replyKey(e), {u"accepted"_s, m_clock->now()});
        // The feed confirms nothing yet: the entry is kept and written on the next change.
        m_clock->advance(1h);
        QCOMPARE(describe(publish({e})), QStringList{u"solo Weekly accepted/accepted"_s});
        m_store->eventsPart()->savePendingReplies();
        // Persistence has a test clock of its own, apart from m_clock. Moving it lets the
        // requested save reach the disk before it is loaded back.
        Persistence::Testing::advanceClock(1s);
        const auto saved = Persistence::load<QHash<QString, PendingReply>>(Persistence::Key::pendingReplies);
        QVERIFY(saved);
        QCOMPARE(saved->value(CalendarEvents::replyKey(e)).status, u"accepted"_s);
    }

    void publishingLeavesAnUntouchedListShared() {
        CalendarEvents& part = *m_store->eventsPart();
        const QList<CalendarEvent> feed{occurrence(u"solo"_s)};
        QList<CalendarEvent> events = feed;
        // An edit for an event that is not in the feed, so the edits table is not empty and the
        // step has to look for a match and find none.
        part.pendingEdits().insert(u"other"_s, {{}, m_clock->now()});
        part.applyPendingEdits(events);
        part.applyPendingReplies(events);
        part.applyPendingRemovals(events);
        // QList shares its data until someone writes to it. Equal addresses prove that no step
        // detached the list, and constData does not detach it either.
        QVERIFY(events.constData() == feed.constData());
    }
};

QTEST_GUILESS_MAIN(TestPendingOverlays)
}  // namespace tst_PendingOverlays
#include "tst_PendingOverlays.moc"

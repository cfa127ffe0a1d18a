// All-day events when the machine's zone changes while the program runs: the
// store's events, the days that list them, a pending change's overlay and
// what the writers send all keep the events' own dates in the new zone, and
// the calendar shows the same days, for zones east and west of each other,
// half-hour ones included.

#include "AsyncTest.h"
#include "WritesWorld.h"

#include "Services/GoogleCalendarAPI.h"
#include "Services/GraphCalendarAPI.h"
#include "Services/ServerFeed.h"
#include "Services/SystemEvents.h"
#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_AllDayZones {
using namespace Qt::StringLiterals;
using namespace writes;

namespace {

const QDate kWednesday(2025, 1, 8);

// An all-day event of the primary calendar over [first, end), as the server
// keeps it: UTC midnights (the feed names the days beside them).
CalendarEvent allDay(const QString& id, const QString& title, QDate first, QDate end) {
    CalendarEvent e = readmodel::event(kPrimary + u'|' + id, title, QDateTime(first, QTime(0, 0), Qt::UTC),
                                       QDateTime(end, QTime(0, 0), Qt::UTC));
    e.isAllDay = true;
    return e;
}

// The titles of the store's events on `day`, in the current zone.
QStringList titlesOn(AppStore& store, QDate day) {
    const QDateTime noon(day, QTime(12, 0), Calendar::current().timeZone());
    QStringList out;
    for (const CalendarEvent& e : store.eventsPart()->events(noon)) out << e.title;
    return out;
}

}  // namespace

class TestAllDayZones : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }
    void cleanup() { m_zone.reset(); }

    void eventsKeepTheirDaysWhenTheZoneChanges_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("UTC to Berlin") << QByteArray("UTC") << QByteArray("Europe/Berlin");
        QTest::newRow("Berlin to New York") << QByteArray("Europe/Berlin") << QByteArray("America/New_York");
        QTest::newRow("New York to Kolkata") << QByteArray("America/New_York") << QByteArray("Asia/Kolkata");
        QTest::newRow("Kolkata to Adelaide") << QByteArray("Asia/Kolkata") << QByteArray("Australia/Adelaide");
        QTest::newRow("Adelaide to New York") << QByteArray("Australia/Adelaide") << QByteArray("America/New_York");
    }
    void eventsKeepTheirDaysWhenTheZoneChanges() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        m_zone.emplace(from);
        World w;
        ManualSystemEvents system;
        w.store->observeWakeAndActivation(system);
        const CalendarEvent offsite = allDay(u"offsite"_s, u"Team offsite"_s, kWednesday, kWednesday.addDays(1));
        const CalendarEvent conference = allDay(u"conference"_s, u"Conference"_s, QDate(2025, 1, 4), QDate(2025, 1, 8));
        w.feed.setMirror({offsite, conference}, World::calendars());
        asynctest::run(w.store->feed().pull());
        w.store->publishFromFeed();
        w.store->setHasLoaded(true);
        QCOMPARE(titlesOn(*w.store, kWednesday), QStringList{u"Team offsite"_s});
        CalendarNavigation& navigation = *w.store->navigationPart();
        navigation.jump(w.store->today());
        const QDate selected = Calendar::current().day(navigation.selectedDate());
        const QDate weekStart = Calendar::current().day(navigation.weekAnchor());

        // A change of the title waits for its write, laid over the feed meanwhile.
        EventEdits edits = EventEdits::of(*w.find(offsite.id));
        edits.title = u"Team offsite, Pier 3"_s;
        w.events().saveEventEdits(*w.find(offsite.id), edits);
        QVERIFY(settle([&] { return !w.writers.calls.pending().isEmpty(); }));

        QSignalSpy followed(w.store.get(), &AppStore::timeZoneFollowed);
        m_zone.reset();
        m_zone.emplace(to);
        system.sendTimeZoneChanged();
        QCOMPARE(followed.count(), 1);
        const Calendar calendar = Calendar::current();
        QCOMPARE(w.store->feed().allDayZone(), calendar.timeZone());

        // The calendar shows the same days.
        QCOMPARE(navigation.selectedDate(), calendar.startOfDay(selected));
        QCOMPARE(navigation.weekAnchor(), calendar.startOfDay(weekStart));

        // Each on its own days, and no other, in the new zone.
        QCOMPARE(titlesOn(*w.store, kWednesday), QStringList{u"Team offsite, Pier 3"_s});
        QCOMPARE(titlesOn(*w.store, kWednesday.addDays(1)), QStringList());
        QCOMPARE(titlesOn(*w.store, QDate(2025, 1, 3)), QStringList());
        for (QDate d(2025, 1, 4); d < kWednesday; d = d.addDays(1))
            QCOMPARE(titlesOn(*w.store, d), QStringList{u"Conference"_s});
        const CalendarEvent shown = *w.find(offsite.id);
        QCOMPARE(shown.start, calendar.startOfDay(kWednesday));
        QCOMPARE(shown.end, calendar.startOfDay(kWednesday.addDays(1)));

        // What the writers would send for it names its own dates.
        QCOMPARE(GoogleCalendarAPI::allDayDate(shown.start), QJsonObject({{"date", "2025-01-08"}}));
        QCOMPARE(GoogleCalendarAPI::allDayDate(shown.end), QJsonObject({{"date", "2025-01-09"}}));
        QCOMPARE(GraphCalendarAPI::time(shown.start, true).value("dateTime"), QJsonValue("2025-01-08T00:00:00"));

        // Moved a day on in the new zone, it is written as Thursday.
        w.events().moveEvent(shown, calendar.addingDays(1, shown.start));
        const QString moved = u"move "_s + offsite.id + u' ' +
                              HeldWriters::clock(calendar.startOfDay(kWednesday.addDays(1))) + u'-' +
                              HeldWriters::clock(calendar.startOfDay(kWednesday.addDays(2)));
        QVERIFY(settle([&] { return w.writers.calls.all().filter(u"move "_s).size() == 1; }));
        QVERIFY2(w.writers.calls.all().filter(u"move "_s).first().startsWith(moved),
                 qPrintable(w.writers.calls.all().join(u"; "_s)));
    }

    // A zone change that the system does not report is found at the next
    // minute; an event that arrives in between moves with the others.
    void anUnreportedZoneChangeIsFoundAtTheMinute() {
        m_zone.emplace("America/New_York");
        World w;
        const CalendarEvent offsite = allDay(u"offsite"_s, u"Team offsite"_s, kWednesday, kWednesday.addDays(1));
        w.feed.setMirror({offsite}, World::calendars());
        asynctest::run(w.store->feed().pull());
        w.store->publishFromFeed();
        w.store->setHasLoaded(true);
        w.store->scheduleClock();
        m_zone.reset();
        m_zone.emplace("Asia/Kolkata");
        w.feed.setMirror({offsite, allDay(u"holiday"_s, u"Holiday"_s, kWednesday.addDays(1), kWednesday.addDays(2))},
                         World::calendars());
        asynctest::run(w.store->feed().pull());
        w.store->publishFromFeed();
        // The minute clock fires just after the boundary.
        w.advance(std::chrono::seconds(61));
        QCOMPARE(titlesOn(*w.store, kWednesday.addDays(-1)), QStringList());
        QCOMPARE(titlesOn(*w.store, kWednesday), QStringList{u"Team offsite"_s});
        QCOMPARE(titlesOn(*w.store, kWednesday.addDays(1)), QStringList{u"Holiday"_s});
        QCOMPARE(titlesOn(*w.store, kWednesday.addDays(2)), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAllDayZones)
}  // namespace tst_AllDayZones
#include "tst_AllDayZones.moc"

// Which days an event covers, across zones: an all-day event's dates read from
// the midnights it was laid out in and laid out again in another zone (a
// half-hour zone and a day without a midnight included), the nearest midnight
// of a time laid out in a zone no longer known, and how a timed event sits on
// each day of a list that shows it.
#include "Models/CalendarEvent.h"
#include "Models/EventDays.h"
#include "Support/Calendar.h"

#include <QTest>

namespace tst_EventDays {
using namespace Qt::StringLiterals;
using eventdays::Dates;
using eventdays::OnDay;

namespace {

Calendar in(const char* zone) { return Calendar(QTimeZone(zone), Qt::Monday); }

QDateTime midnight(const char* zone, QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone(zone)); }

QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }

// The end is exclusive: an event on Wednesday 8 January alone runs from that day's midnight to the
// midnight of the 9th. The times are taken unchecked, so rows can pass an invalid start or an end
// before the start.
CalendarEvent allDay(const QDateTime& start, const QDateTime& end) {
    CalendarEvent e;
    e.id = u"a"_s;
    e.isAllDay = true;
    e.start = start;
    e.end = end;
    return e;
}

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and QFETCH
// finds a column by its name and type, so a column and its fetch must be changed together.
class TestEventDays : public QObject {
    Q_OBJECT

private slots:
    // An all-day event laid out in one zone keeps its dates when laid out in another.
    void carryKeepsTheDates_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("end");
        const QDate wed(2025, 1, 8), thu(2025, 1, 9);
        QTest::newRow("UTC to Berlin") << QByteArray("UTC") << QByteArray("Europe/Berlin") << wed << thu;
        // Berlin's midnight of the 8th is 23:00 UTC on the 7th and New York's is 05:00 UTC on the
        // 8th, so the start has to move six hours later to stay on the same date.
        QTest::newRow("Berlin to New York")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << wed << thu;
        QTest::newRow("New York to Kolkata")
            << QByteArray("America/New_York") << QByteArray("Asia/Kolkata") << wed << thu;
        QTest::newRow("Kolkata to Adelaide")
            << QByteArray("Asia/Kolkata") << QByteArray("Australia/Adelaide") << wed << thu;
        QTest::newRow("Adelaide to UTC, four days")
            << QByteArray("Australia/Adelaide") << QByteArray("UTC") << QDate(2025, 1, 4) << QDate(2025, 1, 8);
        // Berlin springs forward in the night of 30 March; the run keeps its two days.
        QTest::newRow("across a clock change")
            << QByteArray("America/New_York") << QByteArray("Europe/Berlin") << QDate(2025, 3, 30) << QDate(2025, 4, 1);
        // Santiago skipped the midnight that began 7 September 2025 (00:00 → 01:00).
        QTest::newRow("a day without a midnight")
            << QByteArray("UTC") << QByteArray("America/Santiago") << QDate(2025, 9, 7) << QDate(2025, 9, 8);
    }
    void carryKeepsTheDates() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QDate, first);
        QFETCH(QDate, end);
        const Calendar was = in(from.constData());
        const Calendar now = in(to.constData());
        CalendarEvent event = allDay(was.startOfDay(first), was.startOfDay(end));
        QCOMPARE(eventdays::dates(event, was), std::optional(Dates{first, end}));

        // The result says whether the event was changed. Each row here names two different zones,
        // so true is expected throughout; the false answer is covered by the last check.
        QCOMPARE(eventdays::carry(event, was, now), from != to);
        // The expected times come from the new zone's own day starts and not from adding a fixed
        // shift: Berlin's run from 30 March to 1 April lasts 47 hours, where New York's lasted 48.
        QCOMPARE(event.start, now.startOfDay(first));
        QCOMPARE(event.end, now.startOfDay(end));
        QCOMPARE(eventdays::dates(event, now), std::optional(Dates{first, end}));
        // Carried again into the same zone, nothing moves.
        QVERIFY(!eventdays::carry(event, now, now));
    }

    void datesOfOddTimes_data() {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<std::optional<Dates>>("dates");
        const QDate wed(2025, 1, 8);
        // 13:00 on the 9th is past that day's midnight, so the exclusive end moves up to the 10th,
        // two days after the start.
        QTest::newRow("an end in the middle of a day takes in that day")
            << allDay(midnight("UTC", wed), utc("2025-01-09T13:00:00Z")) << std::optional(Dates{wed, wed.addDays(2)});
        // The dates span at least one day: an end on or before the first day is raised to the day
        // after it, here the 9th, in this row and the next.
        QTest::newRow("no length is still its day")
            << allDay(midnight("UTC", wed), midnight("UTC", wed)) << std::optional(Dates{wed, wed.addDays(1)});
        QTest::newRow("an end before the start is its first day")
            << allDay(midnight("UTC", wed), midnight("UTC", wed.addDays(-2)))
            << std::optional(Dates{wed, wed.addDays(1)});
        QTest::newRow("no start") << allDay(QDateTime(), midnight("UTC", wed)) << std::optional<Dates>();
        // The same midnights as a one-day event with the flag turned off: isAllDay decides,
        // however well the times would fit.
        CalendarEvent timed = allDay(midnight("UTC", wed), midnight("UTC", wed.addDays(1)));
        timed.isAllDay = false;
        QTest::newRow("a timed event has no dates") << timed << std::optional<Dates>();
    }
    void datesOfOddTimes() {
        QFETCH(CalendarEvent, event);
        QFETCH(std::optional<Dates>, dates);
        QCOMPARE(eventdays::dates(event, in("UTC")), dates);
    }

    // Midnights of an unknown zone taken to this zone's nearest: right whenever
    // the two zones are less than twelve hours apart.
    void nearestMidnight_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QDate>("day");
        const QDate wed(2025, 1, 8);
        QTest::newRow("UTC read in Berlin") << QByteArray("UTC") << QByteArray("Europe/Berlin") << wed;
        // The UTC midnight of the 8th is 19:00 on the 7th in New York. Taking the local date would
        // give the 7th; the nearest midnight lies five hours ahead and gives the 8th.
        QTest::newRow("UTC read in New York") << QByteArray("UTC") << QByteArray("America/New_York") << wed;
        QTest::newRow("Berlin read in New York")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << wed;
        // The widest gap here, ten and a half hours: the written midnight reads 10:30 on the 8th
        // in Kolkata, nearer to the midnight behind it than to the next one, thirteen and a half
        // hours ahead.
        QTest::newRow("New York read in Kolkata")
            << QByteArray("America/New_York") << QByteArray("Asia/Kolkata") << wed;
        QTest::newRow("Kolkata read in Adelaide")
            << QByteArray("Asia/Kolkata") << QByteArray("Australia/Adelaide") << wed;
        QTest::newRow("the same zone") << QByteArray("Australia/Adelaide") << QByteArray("Australia/Adelaide") << wed;
    }
    void nearestMidnight() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, read);
        QFETCH(QDate, day);
        const Calendar reading = in(read.constData());
        QCOMPARE(eventdays::nearestMidnight(midnight(written.constData(), day), reading), reading.startOfDay(day));
    }

    // Thu 22:00 → Fri 02:00 and a three-day run, seen from each day they touch.
    void onDay_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("text");
        // The same wall times in each zone, so the day borders must come from the calendar passed
        // in. Thursday 22:00 in New York is already 03:00 on Friday in UTC, and would land on the
        // wrong day if counted there.
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"}) {
            const QTimeZone z(zone);
            const QDateTime thu22(QDate(2025, 1, 9), QTime(22, 0), z);
            const QDateTime fri02(QDate(2025, 1, 10), QTime(2, 0), z);
            const QDateTime sat09(QDate(2025, 1, 11), QTime(9, 30), z);
            const QByteArray name(zone);
            QTest::addRow("%s: its first day", zone)
                << name << thu22 << fri02 << QDate(2025, 1, 9) << int(OnDay::begins) << u"22"_s;
            QTest::addRow("%s: the day it ends", zone)
                << name << thu22 << fri02 << QDate(2025, 1, 10) << int(OnDay::ends) << u"until 2"_s;
            QTest::addRow("%s: a day it runs through", zone)
                << name << thu22 << sat09 << QDate(2025, 1, 10) << int(OnDay::covers) << u"all day"_s;
            // An exclusive end at 00:00 on Saturday still makes Friday the last day, so the part
            // is ends and not covers, and the text gives the hour of that midnight.
            QTest::addRow("%s: ending at the next midnight", zone)
                << name << thu22 << QDateTime(QDate(2025, 1, 11), QTime(0, 0), z) << QDate(2025, 1, 10)
                << int(OnDay::ends) << u"until 0"_s;
            // This event lies wholly within Friday, so it both begins and ends there; begins wins
            // and the start is shown.
            QTest::addRow("%s: beginning at midnight", zone)
                << name << QDateTime(QDate(2025, 1, 10), QTime(0, 0), z) << fri02 << QDate(2025, 1, 10)
                << int(OnDay::begins) << u"0"_s;
        }
    }
    void onDay() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDate, day);
        QFETCH(int, part);
        QFETCH(QString, text);
        const Calendar calendar = in(zone.constData());
        // Any instant of the day names it.
        const QDateTime noon(day, QTime(12, 0), calendar.timeZone());
        const OnDay found = eventdays::onDay(start, end, noon, calendar);
        QCOMPARE(int(found), part);
        const QString startText = QString::number(calendar.wallTime(start).hour());
        const QString endText = QString::number(calendar.wallTime(end).hour());
        QCOMPARE(eventdays::timeOnDay(found, startText, endText), text);
    }

    // The last argument asks for sentence case. It changes the words the function adds itself; a
    // start text comes back as it was passed.
    void timeOnDayInSentences() {
        QCOMPARE(eventdays::timeOnDay(OnDay::ends, u"10 PM"_s, u"2 AM"_s, true), u"Until 2 AM"_s);
        QCOMPARE(eventdays::timeOnDay(OnDay::covers, u"10 PM"_s, u"2 AM"_s, true), u"All day"_s);
        QCOMPARE(eventdays::timeOnDay(OnDay::begins, u"10 PM"_s, u"2 AM"_s, true), u"10 PM"_s);
    }
};

QTEST_GUILESS_MAIN(TestEventDays)
}  // namespace tst_EventDays
#include "tst_EventDays.moc"

/*
 * Checks how a calendar turns instants into wall-clock minutes, days, weeks and months, above all
 * on days when the clocks change or midnight is skipped. Where a row names a zone, the test
 * installs it with TimeZoneScope before it asks for Calendar::current() or snaps a time, because
 * the calendar takes the zone in force at the call. Expected values carry explicit UTC offsets, so
 * they stand for the same instants on a machine in any zone. A fixed first weekday is passed to
 * the constructor where the week's start matters.
 */
#include "Support/Calendar.h"

#include "TimeZoneScope.h"

#include <QTest>

namespace tst_Calendar {
namespace {

// The offset in the text fixes the instant, so 01:30:00-04:00 and 01:30:00-05:00 on 2024-11-03
// stay apart although the wall clock shows the same. QDateTime compares by instant, so a value
// with an offset equals a result in UTC. Text that does not parse trips the assertion; rows that
// need an invalid date use QDateTime() instead.
QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

// Spring-forward and fall-back days of both zones:
//   Europe/Berlin     2024-03-31 02:00 → 03:00, 2024-10-27 03:00 → 02:00
//   America/New_York  2024-03-10 02:00 → 03:00, 2024-11-03 02:00 → 01:00

}  // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which it calls first to
// fill the table for the slot of the same name. A failed QCOMPARE or QVERIFY leaves the slot at
// once, so the checks after it do not run for that row.
class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    void currentFollowsTimeZoneChanges() {
        // 02:00 UTC is 04:00 on 7 May in Berlin but 22:00 on 6 May in New York, so the same
        // instant must fall on two dates.
        const QDateTime instant = at("2024-05-07T02:00:00Z");
        {
            TimeZoneScope tz("Europe/Berlin");
            QCOMPARE(Calendar::current().timeZone().id(), QByteArray("Europe/Berlin"));
            QCOMPARE(Calendar::current().day(instant), QDate(2024, 5, 7));
        }
        {
            // current() is asked again after the zone changes; a calendar kept from the Berlin
            // block would still answer 7 May here.
            TimeZoneScope tz("America/New_York");
            QCOMPARE(Calendar::current().timeZone().id(), QByteArray("America/New_York"));
            QCOMPARE(Calendar::current().day(instant), QDate(2024, 5, 6));
        }
    }

    void currentTakesFirstWeekdayFromLocale() {
        {
            LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
            QCOMPARE(Calendar::current().firstWeekday(), Qt::Sunday);
        }
        {
            LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(Calendar::current().firstWeekday(), Qt::Monday);
        }
    }

    void firstWeekdayFromLocaleValues_data() {
        // week1stDay is a date written as yyyymmdd, and first counts weekdays from that date,
        // starting at 1. 30 November 1997 was a Sunday, so 2 gives Monday and 7 gives Saturday; 1
        // December 1997 was a Monday, so 7 wraps round to Sunday.
        QTest::addColumn<int>("week1stDay");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("weekday");  // 0: none
        QTest::newRow("counted from a Sunday, 1") << 19971130 << 1 << int(Qt::Sunday);
        QTest::newRow("counted from a Sunday, 2") << 19971130 << 2 << int(Qt::Monday);
        QTest::newRow("counted from a Sunday, 7") << 19971130 << 7 << int(Qt::Saturday);
        QTest::newRow("counted from a Monday, 1") << 19971201 << 1 << int(Qt::Monday);
        QTest::newRow("counted from a Monday, 7") << 19971201 << 7 << int(Qt::Sunday);
        // From here on no weekday may come back: 0 is not a date, 19971340 has month 13, and a
        // count outside 1 to 7 names no day. Qt numbers weekdays from 1, which leaves 0 free to
        // mean none.
        QTest::newRow("no day") << 0 << 1 << 0;
        QTest::newRow("no such date") << 19971340 << 1 << 0;
        QTest::newRow("weekday 0") << 19971130 << 0 << 0;
        QTest::newRow("weekday 8") << 19971130 << 8 << 0;
    }

    void firstWeekdayFromLocaleValues() {
        QFETCH(int, week1stDay);
        QFETCH(int, first);
        QFETCH(int, weekday);
        const auto got = Calendar::firstWeekday(week1stDay, first);
        QCOMPARE(got.has_value(), weekday != 0);
        if (got) QCOMPARE(int(*got), weekday);
    }

    // The C library's own C locale starts weeks on Sunday; Qt's data for the
    // C locale says Monday. With no locale of the program's own, the desktop's wins.
    void currentTakesFirstWeekdayFromTheDesktop() {
        QCOMPARE(Calendar::localeFirstWeekday("C"), std::optional(Qt::Sunday));
        // An unknown locale name must come back empty and not as some default weekday, or a caller
        // could not tell a real answer from a missing one.
        QVERIFY(!Calendar::localeFirstWeekday("xx_NOWHERE.UTF-8"));
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // whether it was set is kept separately to decide between restoring and unsetting.
        const bool had = qEnvironmentVariableIsSet("LC_ALL");
        const QByteArray old = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        // LC_ALL overrides the other locale variables, so it is set before the scope is entered
        // and before current() is called.
        LocaleScope locale(QLocale::system());
        QCOMPARE(Calendar::current().firstWeekday(), Qt::Sunday);
        const QDateTime wednesday = at("2024-05-08T12:00:00Z");
        // Wednesday 8 May 2024 must go back to Sunday 5 May, so the desktop's weekday has to reach
        // startOfWeek and not just firstWeekday.
        QCOMPARE(Calendar::current().day(Calendar::current().startOfWeek(wednesday)).dayOfWeek(), int(Qt::Sunday));
        if (had) qputenv("LC_ALL", old);
        else qunsetenv("LC_ALL");
    }

    // minute counts on the wall clock from 00:00 of the day that holds the given instant; it is
    // not elapsed time. On 31 March 2024 minute 600 is 10:00 in Berlin, though only nine hours
    // have passed since midnight.
    void dateAtMinute_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDateTime>("expected");
        // Minute 150 is 02:30, which the clocks skip. The answer is the first time that exists
        // again, 03:00, and not 03:30 as a shift by the missing hour would give.
        QTest::newRow("berlin gap gives next existing time")
            << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00") << 150 << at("2024-03-31T03:00:00+02:00");
        QTest::newRow("berlin after spring forward")
            << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00") << 600 << at("2024-03-31T10:00:00+02:00");
        QTest::newRow("berlin before spring forward")
            << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00") << 90 << at("2024-03-31T01:30:00+01:00");
        // Minute 1440 is the closing midnight, already on the next date. The two rows after it fix
        // the clamping: 5000 ends at that same midnight, and -30 at the day's own start, which
        // still has the winter offset +01:00.
        QTest::newRow("berlin end of day") << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00") << 1440
                                           << at("2024-04-01T00:00:00+02:00");
        QTest::newRow("berlin past end of day") << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00")
                                                << 5000 << at("2024-04-01T00:00:00+02:00");
        QTest::newRow("berlin negative minute")
            << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00") << -30 << at("2024-03-31T00:00:00+01:00");
        // 02:30 comes twice on this day, at +02:00 and an hour later at +01:00. The earlier one is
        // expected, even though the given instant lies after both.
        QTest::newRow("berlin repeated hour gives first")
            << QByteArray("Europe/Berlin") << at("2024-10-27T12:00:00+01:00") << 150 << at("2024-10-27T02:30:00+02:00");
        QTest::newRow("berlin after fall back")
            << QByteArray("Europe/Berlin") << at("2024-10-27T12:00:00+01:00") << 600 << at("2024-10-27T10:00:00+01:00");
        QTest::newRow("new york gap") << QByteArray("America/New_York") << at("2024-03-10T12:00:00-04:00") << 150
                                      << at("2024-03-10T03:00:00-04:00");
        QTest::newRow("new york after spring forward")
            << QByteArray("America/New_York") << at("2024-03-10T12:00:00-04:00") << 1439
            << at("2024-03-10T23:59:00-04:00");
        QTest::newRow("new york repeated hour gives first")
            << QByteArray("America/New_York") << at("2024-11-03T12:00:00-05:00") << 90
            << at("2024-11-03T01:30:00-04:00");
        QTest::newRow("new york after fall back") << QByteArray("America/New_York") << at("2024-11-03T12:00:00-05:00")
                                                  << 600 << at("2024-11-03T10:00:00-05:00");
        // Day passed as an instant late in the evening: the zone's day counts, not UTC's.
        QTest::newRow("new york late evening") << QByteArray("America/New_York") << at("2024-03-10T23:30:00-04:00")
                                               << 60 << at("2024-03-10T01:00:00-05:00");
    }
    void dateAtMinute() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, day);
        QFETCH(int, minute);
        QFETCH(QDateTime, expected);
        TimeZoneScope tz(zone);
        const QDateTime got = Calendar::current().dateAtMinute(minute, day);
        QCOMPARE(got, expected);
        // Comparing dates looks at the instant alone, so a result in local time would pass the
        // check above; the UTC form needs a check of its own.
        QCOMPARE(got.timeSpec(), Qt::UTC);
    }

    // From an instant on the night the clocks go back, a minute of its own
    // pass; elsewhere what dateAtMinute gives.
    void dateAtMinuteNear_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("near");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDateTime>("expected");
        // Minute 90 is 01:30, which New York passes at -04:00 and again at -05:00. The answer
        // stays in the pass that near lies in, where dateAtMinute would take the first.
        QTest::newRow("new york second pass stays second")
            << QByteArray("America/New_York") << at("2024-11-03T01:37:20-05:00") << 90
            << at("2024-11-03T01:30:00-05:00");
        QTest::newRow("new york first pass stays first")
            << QByteArray("America/New_York") << at("2024-11-03T01:37:20-04:00") << 90
            << at("2024-11-03T01:30:00-04:00");
        QTest::newRow("new york up to the next quarter in the second pass")
            << QByteArray("America/New_York") << at("2024-11-03T01:20:00-05:00") << 90
            << at("2024-11-03T01:30:00-05:00");
        QTest::newRow("berlin second pass")
            << QByteArray("Europe/Berlin") << at("2024-10-27T02:44:00+01:00") << 160 << at("2024-10-27T02:40:00+01:00");
        // 02:30 does not exist on this day, and starting from just after the gap changes nothing:
        // 03:00 is expected, two minutes before the given instant.
        QTest::newRow("berlin gap from after it gives the next existing time")
            << QByteArray("Europe/Berlin") << at("2024-03-31T03:02:00+02:00") << 150 << at("2024-03-31T03:00:00+02:00");
        QTest::newRow("an ordinary day") << QByteArray("Europe/Berlin") << at("2024-05-02T09:07:30+02:00") << 545
                                         << at("2024-05-02T09:05:00+02:00");
        QTest::newRow("the closing midnight") << QByteArray("Europe/Berlin") << at("2024-05-02T23:50:00+02:00") << 1440
                                              << at("2024-05-03T00:00:00+02:00");
    }
    void dateAtMinuteNear() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, near);
        QFETCH(int, minute);
        QFETCH(QDateTime, expected);
        TimeZoneScope tz(zone);
        const QDateTime got = Calendar::current().dateAtMinuteNear(minute, near);
        QCOMPARE(got, expected);
        QCOMPARE(got.timeSpec(), Qt::UTC);
    }

    void dayBoundaries_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QDateTime>("startOfDay");
        QTest::addColumn<QDateTime>("endOfDay");
        QTest::addColumn<QDateTime>("startOfMonth");
        // 1 March still has +01:00 while t has +02:00, so the month's start needs the offset of
        // its own date and not that of t.
        QTest::newRow("berlin 23:59 on spring forward")
            << QByteArray("Europe/Berlin") << at("2024-03-31T23:59:00+02:00") << at("2024-03-31T00:00:00+01:00")
            << at("2024-04-01T00:00:00+02:00") << at("2024-03-01T00:00:00+01:00");
        // endOfDay is the first instant of the next day. This day begins at +02:00, ends at +01:00
        // and lasts 25 hours; adding 24 hours to its start would only reach 23:00 on the same
        // date.
        QTest::newRow("berlin fall back")
            << QByteArray("Europe/Berlin") << at("2024-10-27T02:30:00+01:00") << at("2024-10-27T00:00:00+02:00")
            << at("2024-10-28T00:00:00+01:00") << at("2024-10-01T00:00:00+02:00");
        QTest::newRow("new york spring forward")
            << QByteArray("America/New_York") << at("2024-03-10T03:00:00-04:00") << at("2024-03-10T00:00:00-05:00")
            << at("2024-03-11T00:00:00-04:00") << at("2024-03-01T00:00:00-05:00");
        QTest::newRow("new york fall back")
            << QByteArray("America/New_York") << at("2024-11-03T23:59:00-05:00") << at("2024-11-03T00:00:00-04:00")
            << at("2024-11-04T00:00:00-05:00") << at("2024-11-01T00:00:00-04:00");
        // Midnight itself skipped: the day starts at 01:00.
        QTest::newRow("sao paulo midnight gap")
            << QByteArray("America/Sao_Paulo") << at("2018-11-04T12:00:00-02:00") << at("2018-11-04T01:00:00-02:00")
            << at("2018-11-05T00:00:00-02:00") << at("2018-11-01T00:00:00-03:00");
    }
    void dayBoundaries() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, t);
        TimeZoneScope tz(zone);
        const Calendar cal = Calendar::current();
        // QTEST compares with the current row's column of the given name, so these names must
        // match the ones added in dayBoundaries_data.
        QTEST(cal.startOfDay(t), "startOfDay");
        QTEST(cal.endOfDay(t), "endOfDay");
        QTEST(cal.startOfMonth(t), "startOfMonth");
    }

    void startOfWeek_data() {
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QDateTime>("expected");
        // 2024-03-31 is a Sunday and Berlin's spring-forward day.
        QTest::newRow("sunday, week from sunday")
            << int(Qt::Sunday) << at("2024-03-31T18:00:00+02:00") << at("2024-03-31T00:00:00+01:00");
        // With Monday first, this Sunday is the last day of its week and goes back six days to 25
        // March; with Sunday first, in the row before, it stays on its own date.
        QTest::newRow("sunday, week from monday")
            << int(Qt::Monday) << at("2024-03-31T18:00:00+02:00") << at("2024-03-25T00:00:00+01:00");
        QTest::newRow("monday, week from monday")
            << int(Qt::Monday) << at("2024-04-01T00:00:00+02:00") << at("2024-04-01T00:00:00+02:00");
        QTest::newRow("saturday, week from sunday")
            << int(Qt::Sunday) << at("2024-04-06T23:59:00+02:00") << at("2024-03-31T00:00:00+01:00");
        QTest::newRow("across a year") << int(Qt::Monday) << at("2025-01-01T09:00:00+01:00")
                                       << at("2024-12-30T00:00:00+01:00");
    }
    void startOfWeek() {
        QFETCH(int, firstWeekday);
        QFETCH(QDateTime, t);
        QFETCH(QDateTime, expected);
        const Calendar cal(QTimeZone("Europe/Berlin"), Qt::DayOfWeek(firstWeekday));
        QCOMPARE(cal.startOfWeek(t), expected);
    }

    // The result is in minutes with the seconds as a fraction, read off the wall clock and clamped
    // to the given day: earlier instants give 0, and those from the next midnight on give 1440.
    // 10:30:30 gives 10 * 60 + 30 + 30 / 60 = 630.5, even with an hour missing before it.
    void wallMinutes_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<double>("expected");
        const QDateTime berlin = at("2024-03-31T12:00:00+02:00");
        QTest::newRow("midnight") << QByteArray("Europe/Berlin") << berlin << at("2024-03-31T00:00:00+01:00") << 0.0;
        QTest::newRow("wall clock after the gap")
            << QByteArray("Europe/Berlin") << berlin << at("2024-03-31T10:30:30+02:00") << 630.5;
        QTest::newRow("next day") << QByteArray("Europe/Berlin") << berlin << at("2024-04-01T00:00:01+02:00") << 1440.0;
        QTest::newRow("previous day") << QByteArray("Europe/Berlin") << berlin << at("2024-03-30T23:00:00+01:00")
                                      << 0.0;
        // Both 01:30s read 90, so on this night the value falls back as time goes on and cannot
        // tell the two passes apart.
        QTest::newRow("second 01:30 of fall back") << QByteArray("America/New_York") << at("2024-11-03T12:00:00-05:00")
                                                   << at("2024-11-03T01:30:00-05:00") << 90.0;
        // Days without a transition, read off the day's start.
        const QDateTime summer = at("2024-07-10T09:00:00+02:00");
        QTest::newRow("even day: start") << QByteArray("Europe/Berlin") << summer << at("2024-07-10T00:00:00+02:00")
                                         << 0.0;
        // 13 * 60 + 45 is 825, and 15 seconds add 0.25; the 999 milliseconds are cut off and do
        // not round up to a sixteenth second.
        QTest::newRow("even day: milliseconds dropped")
            << QByteArray("Europe/Berlin") << summer << at("2024-07-10T13:45:15.999+02:00") << 825.25;
        QTest::newRow("even day: last second")
            << QByteArray("Europe/Berlin") << summer << at("2024-07-10T23:59:59+02:00") << 1439.0 + 59 / 60.0;
        QTest::newRow("even day: next midnight")
            << QByteArray("Europe/Berlin") << summer << at("2024-07-11T00:00:00+02:00") << 1440.0;
        QTest::newRow("even day: day before")
            << QByteArray("Europe/Berlin") << summer << at("2024-07-09T23:59:59+02:00") << 0.0;
        // 23:30 in New York is already 11 July in UTC. Taking the UTC date as the day would clamp
        // 07:20:30 on 10 July to 0.
        QTest::newRow("even day: a day given late in it")
            << QByteArray("America/New_York") << at("2024-07-10T23:30:00-04:00") << at("2024-07-10T07:20:30-04:00")
            << 440.5;
        QTest::newRow("utc") << QByteArray("UTC") << at("2024-07-10T09:00:00Z") << at("2024-07-10T18:01:00Z") << 1081.0;
        QTest::newRow("invalid instant") << QByteArray("Europe/Berlin") << summer << QDateTime() << 0.0;
        // Midnight skipped: the day starts at 01:00 and its minutes count from the wall clock.
        QTest::newRow("midnight gap") << QByteArray("America/Santiago") << at("2024-09-08T12:00:00-03:00")
                                      << at("2024-09-08T02:00:00-03:00") << 120.0;
        QTest::newRow("day after a midnight gap") << QByteArray("America/Santiago") << at("2024-09-09T12:00:00-03:00")
                                                  << at("2024-09-09T02:00:00-03:00") << 120.0;
    }
    void wallMinutes() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, t);
        QFETCH(double, expected);
        TimeZoneScope tz(zone);
        const Calendar cal = Calendar::current();
        // QCOMPARE on doubles allows a tiny relative difference, which a value such as 59 / 60.0
        // may need, but an expected 0.0 has to be met exactly.
        QCOMPARE(cal.wallMinutes(t, day), expected);
        // A column's day, found once, reads the same minutes; a date in local time too.
        QCOMPARE(CalendarDay(cal, day).wallMinutes(t), expected);
        // toLocalTime() follows the zone that tz has set, so it must be called while tz is alive.
        // The instant is the same, and so must be the day found from it.
        QCOMPARE(CalendarDay(cal, day.toLocalTime()).wallMinutes(t), expected);
    }

    void calendarDayBounds_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("even") << QByteArray("Europe/Berlin") << at("2024-07-10T09:00:00+02:00")
                              << at("2024-07-10T00:00:00+02:00") << at("2024-07-11T00:00:00+02:00");
        QTest::newRow("spring forward") << QByteArray("Europe/Berlin") << at("2024-03-31T12:00:00+02:00")
                                        << at("2024-03-31T00:00:00+01:00") << at("2024-04-01T00:00:00+02:00");
        QTest::newRow("midnight gap") << QByteArray("America/Sao_Paulo") << at("2018-11-04T12:00:00-02:00")
                                      << at("2018-11-04T01:00:00-02:00") << at("2018-11-05T00:00:00-02:00");
        // An invalid day has invalid bounds, and the checks in the test then demand that it
        // contains nothing.
        QTest::newRow("invalid day") << QByteArray("Europe/Berlin") << QDateTime() << QDateTime() << QDateTime();
    }
    void calendarDayBounds() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        TimeZoneScope tz(zone);
        const CalendarDay d(Calendar::current(), day);
        QCOMPARE(d.start(), start);
        QCOMPARE(d.end(), end);
        // The start is on the day, the end and the instant before the start are not.
        QCOMPARE(d.contains(start), start.isValid());
        // The end is left out so that neighbouring days share a boundary without both claiming it.
        // In the invalid row, start, end and the shifted instants are invalid too, and contains()
        // has to answer false to them.
        QVERIFY(!d.contains(end));
        QVERIFY(!d.contains(start.addMSecs(-1)));
        QCOMPARE(d.contains(end.addMSecs(-1)), end.isValid());
    }

    void minutesSinceMidnightDropsSeconds() {
        TimeZoneScope tz("Europe/Berlin");
        // The 59 seconds are dropped: 10 * 60 + 30 = 630. The next line takes 02:15 in its second
        // pass and expects 135, although 195 minutes have gone by since midnight.
        QCOMPARE(Calendar::current().minutesSinceMidnight(at("2024-03-31T10:30:59+02:00")), 630);
        QCOMPARE(Calendar::current().minutesSinceMidnight(at("2024-10-27T02:15:00+01:00")), 135);
    }

    void daysAcrossDaylightSaving_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("first");
        // The first days lie six or seven days before their zone's clock change, so the change
        // falls well inside the 42 days asked for.
        QTest::newRow("berlin spring") << QByteArray("Europe/Berlin") << at("2024-03-25T00:00:00+01:00");
        QTest::newRow("berlin autumn") << QByteArray("Europe/Berlin") << at("2024-10-21T00:00:00+02:00");
        QTest::newRow("new york spring") << QByteArray("America/New_York") << at("2024-03-03T00:00:00-05:00");
        QTest::newRow("new york autumn") << QByteArray("America/New_York") << at("2024-10-27T00:00:00-04:00");
    }
    void daysAcrossDaylightSaving() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, first);
        TimeZoneScope tz(zone);
        const Calendar cal = Calendar::current();
        const QList<QDateTime> days = cal.days(first, 42);
        QCOMPARE(days.size(), 42);
        const QDate firstDay = cal.day(first);
        // Steps of 24 hours would drift at the change, to 01:00 after spring forward and to 23:00
        // on the date before after fall back. Checking both the date and the wall time catches
        // either.
        for (int i = 0; i < days.size(); ++i) {
            QCOMPARE(cal.day(days[i]), firstDay.addDays(i));
            QCOMPARE(cal.wallTime(days[i]), QTime(0, 0));
        }
        QVERIFY(cal.days(first, 0).isEmpty());
    }

    void snapped_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDateTime>("expected");
        // On daylight-saving days the wall time must survive the snap.
        QTest::newRow("berlin down") << QByteArray("Europe/Berlin") << at("2024-03-31T10:07:00+02:00") << 15
                                     << at("2024-03-31T10:00:00+02:00");
        // 608 / 15 is about 40.53, so 10:08 goes up to step 41, minute 615 or 10:15. In the row
        // before, 607 / 15 is about 40.47 and goes down to 10:00.
        QTest::newRow("berlin up") << QByteArray("Europe/Berlin") << at("2024-03-31T10:08:00+02:00") << 15
                                   << at("2024-03-31T10:15:00+02:00");
        QTest::newRow("half rounds up") << QByteArray("Europe/Berlin") << at("2024-03-31T09:45:00+02:00") << 30
                                        << at("2024-03-31T10:00:00+02:00");
        QTest::newRow("just under half") << QByteArray("Europe/Berlin") << at("2024-03-31T09:44:00+02:00") << 30
                                         << at("2024-03-31T09:30:00+02:00");
        // 01:50 rounds to minute 120, which is 02:00 and skipped on this day, so the next existing
        // time is expected, as with dateAtMinute.
        QTest::newRow("into the gap") << QByteArray("Europe/Berlin") << at("2024-03-31T01:50:00+01:00") << 60
                                      << at("2024-03-31T03:00:00+02:00");
        QTest::newRow("past midnight") << QByteArray("Europe/Berlin") << at("2024-03-31T23:50:00+02:00") << 30
                                       << at("2024-04-01T00:00:00+02:00");
        QTest::newRow("berlin after fall back")
            << QByteArray("Europe/Berlin") << at("2024-10-27T16:20:00+01:00") << 30 << at("2024-10-27T16:30:00+01:00");
        // In the hour the clocks go back over, the multiple of the pass t is in.
        QTest::newRow("berlin second pass, rounding down")
            << QByteArray("Europe/Berlin") << at("2027-10-31T02:10:00+01:00") << 30 << at("2027-10-31T02:00:00+01:00");
        // The first pass ends when the clocks go back, so rounding up from 02:50 lands ten minutes
        // later, on the second 02:00. Going by the wall clock alone would give 03:00 at +01:00,
        // which is seventy minutes away.
        QTest::newRow("berlin first pass, rounding up into the second")
            << QByteArray("Europe/Berlin") << at("2027-10-31T02:50:00+02:00") << 30 << at("2027-10-31T02:00:00+01:00");
        QTest::newRow("berlin first pass, rounding down")
            << QByteArray("Europe/Berlin") << at("2027-10-31T02:10:00+02:00") << 30 << at("2027-10-31T02:00:00+02:00");
        QTest::newRow("berlin second pass, rounding up out of it")
            << QByteArray("Europe/Berlin") << at("2027-10-31T02:50:00+01:00") << 30 << at("2027-10-31T03:00:00+01:00");
        QTest::newRow("new york after spring forward")
            << QByteArray("America/New_York") << at("2024-03-10T14:52:00-04:00") << 15
            << at("2024-03-10T14:45:00-04:00");
        QTest::newRow("new york after fall back") << QByteArray("America/New_York") << at("2024-11-03T10:07:00-05:00")
                                                  << 15 << at("2024-11-03T10:00:00-05:00");
    }
    void snapped() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, t);
        QFETCH(int, step);
        QFETCH(QDateTime, expected);
        TimeZoneScope tz(zone);
        // The leading :: is needed because this slot has the same name and would otherwise hide
        // the free function.
        QCOMPARE(::snapped(t, step), expected);
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
}  // namespace tst_Calendar
#include "tst_Calendar.moc"

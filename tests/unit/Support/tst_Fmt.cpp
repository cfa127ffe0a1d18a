/*
 * Compares the exact texts made from times, ranges, durations and repeated hours. The results
 * depend on two pieces of global state, the current time zone and the default locale, so a test
 * sets the ones it relies on before it formats anything. Instants are written as ISO text with
 * their offset, which makes the expected wall time follow from the zone in force and not from the
 * machine. Data functions hold the cases as rows, and the test function of the same name runs once
 * for each row.
 */
#include "Support/Fmt.h"

#include "TimeZoneScope.h"

#include <QTest>

namespace tst_Fmt {
namespace {

// The text should end in Z or an offset; without one it would be read as local time and vary by
// machine. The assertion vanishes in builds without asserts, where a bad text would pass on an
// invalid date.
QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

// Lets a data row pick a formatter by name. Any name not listed, "hourOnly" among them, ends at
// the last return.
const Fmt::DateFormatter& formatter(const QString& name) {
    if (name == u"time") return Fmt::time();
    if (name == u"shortTime") return Fmt::shortTime();
    if (name == u"monthYearFull") return Fmt::monthYearFull();
    if (name == u"weekday") return Fmt::weekday();
    if (name == u"dayNumber") return Fmt::dayNumber();
    if (name == u"fullDay") return Fmt::fullDay();
    if (name == u"messageStamp") return Fmt::messageStamp();
    return Fmt::hourOnly();
}

}  // namespace

class TestFmt : public QObject {
    Q_OBJECT

    const QLocale m_english{QLocale::English, QLocale::UnitedStates};
    // Shows that the names of days and months change with the locale while the order of the parts
    // does not.
    const QLocale m_german{QLocale::German, QLocale::Germany};

private slots:
    // The default for tests that set no locale of their own, such as range and clockRange.
    void initTestCase() { QLocale::setDefault(m_english); }

    void sharedFormatters_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("expected");
        // +01:00 is Berlin's offset in winter, so the wall time written here is the one the test
        // expects to see.
        const QDateTime morning = at("2026-03-03T09:05:00+01:00");
        const QDateTime afternoon = at("2026-03-03T13:05:00+01:00");
        // Hour 0 is written as 12. In UTC this instant is 23:30 on the day before.
        const QDateTime afterMidnight = at("2026-03-03T00:30:00+01:00");
        QTest::newRow("time") << m_english << "time" << morning << "9:05 AM";
        QTest::newRow("time pm") << m_english << "time" << afternoon << "1:05 PM";
        QTest::newRow("time after midnight") << m_english << "time" << afterMidnight << "12:30 AM";
        // Leaves out the day period, so 1:05 at night and in the afternoon read alike.
        QTest::newRow("shortTime 12-hour") << m_english << "shortTime" << afternoon << "1:05";
        QTest::newRow("monthYearFull") << m_english << "monthYearFull" << morning << "March 2026";
        QTest::newRow("weekday") << m_english << "weekday" << morning << "Tue";
        QTest::newRow("dayNumber") << m_english << "dayNumber" << morning << "3";
        QTest::newRow("fullDay") << m_english << "fullDay" << morning << "Tuesday, March 3";
        QTest::newRow("messageStamp") << m_english << "messageStamp" << morning << "Mar 3 at 9:05 AM";
        QTest::newRow("hourOnly") << m_english << "hourOnly" << afternoon << "1";
        // Names follow the locale, the clock stays 12-hour.
        QTest::newRow("german fullDay") << m_german << "fullDay" << morning << "Dienstag, März 3";
        QTest::newRow("german time") << m_german << "time" << afternoon << "1:05 PM";
        QTest::newRow("german monthYearFull") << m_german << "monthYearFull" << morning << "März 2026";
    }
    void sharedFormatters() {
        QFETCH(QLocale, locale);
        QFETCH(QString, name);
        QFETCH(QDateTime, t);
        QFETCH(QString, expected);
        TimeZoneScope tz("Europe/Berlin");
        // A formatter used first in an English row is used again in a German one, so the locale
        // must be looked up when the text is made, not kept from the first use.
        LocaleScope scope(locale);
        QCOMPARE(formatter(name).string(t), expected);
    }

    void textsUseTheCurrentTimeZone() {
        const QDateTime t = at("2024-03-10T14:30:00Z");
        {
            TimeZoneScope tz("Europe/Berlin");
            // Berlin is one hour ahead of UTC on this date, as its summer time starts later in the
            // month: 14:30Z is 15:30.
            QCOMPARE(Fmt::time().string(t), QStringLiteral("3:30 PM"));
            QCOMPARE(Fmt::clock(t), QStringLiteral("3:30 PM"));
        }
        {
            // Eastern daylight time began at 2:00 that morning.
            TimeZoneScope tz("America/New_York");
            // By 14:30Z New York has changed to four hours behind UTC, which gives 10:30.
            QCOMPARE(Fmt::time().string(t), QStringLiteral("10:30 AM"));
            // This instant lies before the change, still five hours behind: 22:30 on the evening
            // of the 9th. The offset has to come from the date being written, not from the
            // present.
            QCOMPARE(Fmt::fullDay().string(at("2024-03-10T03:30:00Z")), QStringLiteral("Saturday, March 9"));
        }
    }

    void quotedText() {
        TimeZoneScope tz("UTC");
        const QDateTime t = at("2026-03-03T09:05:00Z");
        // Text in single quotes is copied as it stands, and a doubled quote gives one quote,
        // inside quoted text as well as outside it. So 'o''clock' gives o'clock, and ''yy gives
        // '26.
        QCOMPARE(Fmt::DateFormatter(u"h 'o''clock', ''yy").string(t), QStringLiteral("9 o'clock, '26"));
        // Case matters: mm is the minutes and MM the month, and HH is the 24-hour form with two
        // digits.
        QCOMPARE(Fmt::DateFormatter(u"HH:mm:ss dd/MM").string(t), QStringLiteral("09:05:00 03/03"));
    }

    void range() {
        TimeZoneScope tz("Europe/Berlin");
        // Unlike clockRange, this form keeps the minutes of a full hour and writes the day period
        // in small letters, at both ends even when they share it.
        QCOMPARE(Fmt::range(at("2026-03-03T09:00:00+01:00"), at("2026-03-03T10:30:00+01:00")),
                 QStringLiteral("9:00 am \u2013 10:30 am"));
        QCOMPARE(Fmt::range(at("2026-03-03T11:30:00+01:00"), at("2026-03-03T12:15:00+01:00")),
                 QStringLiteral("11:30 am \u2013 12:15 pm"));
    }

    // The one form of a time of day, wherever the interface writes one.
    void clock_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        // Korean writes the day period before the time. The expected texts take its wording from
        // the locale itself, so they hold if the locale data changes.
        const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        // On the full hour the minutes are left out, and hour 0 becomes 12.
        QTest::newRow("midnight") << m_english << "00:00"
                                  << "12 AM";
        QTest::newRow("after midnight") << m_english << "00:30"
                                        << "12:30 AM";
        QTest::newRow("morning hour") << m_english << "09:00"
                                      << "9 AM";
        QTest::newRow("half past") << m_english << "09:30"
                                   << "9:30 AM";
        // Only minutes of zero are dropped; five past keeps its leading zero.
        QTest::newRow("minutes keep two digits") << m_english << "09:05"
                                                 << "9:05 AM";
        QTest::newRow("noon") << m_english << "12:00"
                              << "12 PM";
        QTest::newRow("past noon") << m_english << "12:01"
                                   << "12:01 PM";
        QTest::newRow("last minute") << m_english << "23:59"
                                     << "11:59 PM";
        QTest::newRow("german keeps the clock") << m_german << "13:05"
                                                << "1:05 PM";
        // The day period goes where the locale writes it.
        QTest::newRow("korean morning") << korean << "09:30" << (korean.amText() + QStringLiteral(" 9:30"));
        QTest::newRow("korean afternoon hour") << korean << "15:00" << (korean.pmText() + QStringLiteral(" 3"));
    }
    void clock() {
        QFETCH(QLocale, locale);
        QFETCH(QString, time);
        QFETCH(QString, expected);
        const QTime wall = QTime::fromString(time, u"HH:mm");
        // A bare time has no zone, so this call takes its locale as an argument and needs neither
        // scope below.
        QCOMPARE(Fmt::clock(wall, locale), expected);
        // A date is written by its wall time in the current zone, in the default locale.
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope scope(locale);
        QCOMPARE(Fmt::clock(QDateTime(QDate(2026, 3, 3), wall, QTimeZone("Europe/Berlin"))), expected);
        // The same instant held in UTC must read the same, so the date is converted before its
        // time is taken: 09:00 in Berlin arrives as 08:00Z and still gives "9 AM".
        QCOMPARE(Fmt::clock(QDateTime(QDate(2026, 3, 3), wall, QTimeZone("Europe/Berlin")).toUTC()), expected);
    }

    void clockRange() {
        TimeZoneScope tz("Europe/Berlin");
        // Each end follows the rule of clock on its own, so one may show minutes while the other
        // doesn't.
        QCOMPARE(Fmt::clockRange(at("2026-03-03T09:30:00+01:00"), at("2026-03-03T10:00:00+01:00")),
                 QStringLiteral("9:30 AM \u2013 10 AM"));
        QCOMPARE(Fmt::clockRange(at("2026-03-03T11:00:00+01:00"), at("2026-03-03T12:15:00+01:00")),
                 QStringLiteral("11 AM \u2013 12:15 PM"));
        // An invalid date gives an empty text.
        QCOMPARE(Fmt::clock(QDateTime()), QString());
    }

    void relative_data() {
        QTest::addColumn<qint64>("seconds");  // date minus now
        QTest::addColumn<QString>("expected");
        QTest::newRow("same instant") << qint64(0) << "now";
        // Less than a full minute in the past still counts as now; the same distance ahead does
        // not.
        QTest::newRow("30 s ago") << qint64(-30) << "now";
        // Times ahead are rounded up to the next minute, so half a minute becomes 1m and never 0m.
        QTest::newRow("30 s ahead") << qint64(30) << "in 1m";
        QTest::newRow("5 min ahead") << qint64(300) << "in 5m";
        // 3550 seconds are a little over 59 minutes. Rounding up gives 60, which must then be
        // written as an hour and not as 60m.
        QTest::newRow("59 min 10 s ahead") << qint64(59 * 60 + 10) << "in 1h";
        QTest::newRow("90 min ahead") << qint64(90 * 60) << "in 1h 30m";
        QTest::newRow("2 h ahead") << qint64(7200) << "in 2h";
        QTest::newRow("5 min ago") << qint64(-300) << "5m ago";
        // Times past are rounded down: 3599 seconds hold 59 full minutes.
        QTest::newRow("59 min 59 s ago") << qint64(-(59 * 60 + 59)) << "59m ago";
        // From an hour back the leftover minutes are dropped, whereas times ahead keep them, as in
        // "in 1h 30m".
        QTest::newRow("119 min ago") << qint64(-119 * 60) << "1h ago";
        // Hours are not gathered into days.
        QTest::newRow("26 h ago") << qint64(-26 * 3600) << "26h ago";
    }
    void relative() {
        QFETCH(qint64, seconds);
        const QDateTime now = at("2026-03-03T09:00:00Z");
        // The present is passed in, so the result doesn't depend on the real clock. QTEST compares
        // with the named column of the current row.
        QTEST(Fmt::relative(now.addSecs(seconds), now), "expected");
    }

    void duration_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        // A part that is zero is left out, except here, where nothing would remain.
        QTest::newRow("0") << 0 << "0 min";
        QTest::newRow("59") << 59 << "59 min";
        QTest::newRow("60") << 60 << "1 hr";
        QTest::newRow("61") << 61 << "1 hr 1 min";
        QTest::newRow("90") << 90 << "1 hr 30 min";
        QTest::newRow("120") << 120 << "2 hr";
        // 1500 / 60 = 25: hours run on past a day, and the unit has no plural form.
        QTest::newRow("1500") << 1500 << "25 hr";
    }
    void duration() {
        QFETCH(int, minutes);
        QTEST(Fmt::duration(minutes), "expected");
    }

    // Only a wall-clock time the clocks show twice gets its offset's name:
    // the first and the second reading of the repeated hour, never the hour
    // around it, nor a time of the night the clocks go forward.
    void zoneSuffix_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("t");
        // The suffix brings its own leading space, so it can follow a time directly, and an empty
        // one adds nothing.
        QTest::addColumn<QString>("suffix");
        // Berlin goes back at 03:00 CEST (01:00Z) on 2027-10-31, forward at 02:00 CET on 2027-03-28.
        QTest::newRow("Berlin, first 02:30")
            << QByteArray("Europe/Berlin") << at("2027-10-31T00:30:00Z") << QStringLiteral(" CEST");
        // One hour after the row before, but past the change at 01:00Z, so the clock shows 02:30
        // again.
        QTest::newRow("Berlin, second 02:30")
            << QByteArray("Europe/Berlin") << at("2027-10-31T01:30:00Z") << QStringLiteral(" CET");
        QTest::newRow("Berlin, first 02:00")
            << QByteArray("Europe/Berlin") << at("2027-10-31T00:00:00Z") << QStringLiteral(" CEST");
        QTest::newRow("Berlin, 01:59 once")
            << QByteArray("Europe/Berlin") << at("2027-10-30T23:59:00Z") << QStringLiteral("");
        // The repeated span runs from 02:00 up to but not including 03:00; the row for 02:00
        // checks its other end.
        QTest::newRow("Berlin, 03:00 once")
            << QByteArray("Europe/Berlin") << at("2027-10-31T02:00:00Z") << QStringLiteral("");
        // The change forward is at 01:00Z, so this is 03:30, a time shown once.
        QTest::newRow("Berlin, the night forward")
            << QByteArray("Europe/Berlin") << at("2027-03-28T01:30:00Z") << QStringLiteral("");
        // Also 02:30 on the clock, but with no change that night: the wall time alone doesn't
        // decide.
        QTest::newRow("Berlin, summer") << QByteArray("Europe/Berlin") << at("2027-07-14T00:30:00Z")
                                        << QStringLiteral("");
        // New York goes back at 02:00 EDT (06:00Z) on 2027-11-07: 01:00 to 02:00 twice.
        QTest::newRow("New York, first 01:30")
            << QByteArray("America/New_York") << at("2027-11-07T05:30:00Z") << QStringLiteral(" EDT");
        QTest::newRow("New York, second 01:30")
            << QByteArray("America/New_York") << at("2027-11-07T06:30:00Z") << QStringLiteral(" EST");
        // Adelaide, half an hour off the hour: back at 03:00 ACDT (16:30Z) on 2027-04-04.
        QTest::newRow("Adelaide, first 02:30")
            << QByteArray("Australia/Adelaide") << at("2027-04-03T16:00:00Z") << QStringLiteral(" ACDT");
        QTest::newRow("Adelaide, second 02:30")
            << QByteArray("Australia/Adelaide") << at("2027-04-03T17:00:00Z") << QStringLiteral(" ACST");
        // Zones named by their offsets alone are told apart by the offset.
        QTest::newRow("Santiago, first 23:30")
            << QByteArray("America/Santiago") << at("2027-04-04T02:30:00Z") << QStringLiteral(" UTC-3");
        // The clocks go back from midnight to 23:00, so the repeated hour belongs to the evening
        // before the UTC date: 03:30Z less four hours is 23:30 on 3 April.
        QTest::newRow("Santiago, second 23:30")
            << QByteArray("America/Santiago") << at("2027-04-04T03:30:00Z") << QStringLiteral(" UTC-4");
        // Lord Howe goes back half an hour at 02:00 (15:00Z): 01:30 to 02:00 twice.
        QTest::newRow("Lord Howe, first 01:45")
            << QByteArray("Australia/Lord_Howe") << at("2027-04-03T14:45:00Z") << QStringLiteral(" UTC+11");
        // Only 30 minutes separate the two readings, so looking exactly one hour away would miss
        // the other one. The offset shows its minutes only when they aren't zero.
        QTest::newRow("Lord Howe, second 01:45")
            << QByteArray("Australia/Lord_Howe") << at("2027-04-03T15:15:00Z") << QStringLiteral(" UTC+10:30");
        QTest::newRow("UTC") << QByteArray("UTC") << at("2027-10-31T00:30:00Z") << QStringLiteral("");
        // An invalid date gives no suffix, even in a zone that changes its clocks.
        QTest::newRow("invalid") << QByteArray("Europe/Berlin") << QDateTime() << QStringLiteral("");
    }
    void zoneSuffix() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, t);
        // Checked before the scope sets the current zone, so the zone passed in has to be the one
        // that counts.
        QTEST(Fmt::zoneSuffix(t, QTimeZone(zone)), "suffix");
        // The current calendar's zone, when none is given.
        TimeZoneScope scope(zone);
        QTEST(Fmt::zoneSuffix(t), "suffix");
    }
};

// Formatting text needs no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestFmt)
}  // namespace tst_Fmt
#include "tst_Fmt.moc"

/*
 * Checks the texts and positions of a day grid: time ranges in a short and a full form, hour
 * labels, which label the current time covers, the hours to scroll to, and the minute a height
 * stands for. Each _data slot fills a table, and Qt Test runs the slot of the same name once per
 * row, where QTEST compares a result with the named column. Expected times are Berlin wall-clock
 * times while the functions are handed UTC date-times, so results depend on the zone the fixture
 * holds. One range test also switches the locale row by row.
 */
#include "Support/GridTexts.h"

#include "TimeZoneScope.h"

#include <QTest>

#include <limits>

namespace tst_GridTexts {
using namespace Qt::Literals::StringLiterals;

namespace {
// Reads the text as wall-clock time in the current zone and returns the same instant in UTC, so
// the code under test has to convert back. In January Berlin is one hour ahead: 09:00 goes in as
// 08:00 UTC.
QDateTime local(const QString& text) { return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s).toUTC(); }
}  // namespace

// The zone scope is a member so that it is in place before the first row is built and lasts
// through every slot.
class TestGridTexts : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"Europe/Berlin"};

private slots:
    // The grid writes 12-hour times without a day period whatever clock the locale keeps.
    void ranges_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("compact");
        QTest::addColumn<QString>("full");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        for (const QLocale& locale : {english, german}) {
            // The locale name leads each row name, as in "en_US noon", which keeps the two passes
            // of the loop apart in the results.
            const QByteArray tag = locale.name().toLatin1();
            // The compact form drops ":00" from a full hour and the full form keeps it; 10:30
            // reads alike in both.
            QTest::newRow(tag + " morning")
                << locale << u"09:00:00"_s << u"10:30:00"_s << u"9 – 10:30"_s << u"9:00 – 10:30"_s;
            QTest::newRow(tag + " afternoon")
                << locale << u"14:15:00"_s << u"15:00:00"_s << u"2:15 – 3"_s << u"2:15 – 3:00"_s;
            QTest::newRow(tag + " noon") << locale << u"12:00:00"_s << u"13:00:00"_s << u"12 – 1"_s
                                         << u"12:00 – 1:00"_s;
            QTest::newRow(tag + " after midnight")
                << locale << u"00:30:00"_s << u"01:00:00"_s << u"12:30 – 1"_s << u"12:30 – 1:00"_s;
            // Seconds have to be dropped before the check for a full hour, or 09:00:30 would not
            // shorten to 9.
            QTest::newRow(tag + " seconds count as the minute")
                << locale << u"09:00:30"_s << u"09:50:00"_s << u"9 – 9:50"_s << u"9:00 – 9:50"_s;
            QTest::newRow(tag + " five past")
                << locale << u"09:05:00"_s << u"09:50:00"_s << u"9:05 – 9:50"_s << u"9:05 – 9:50"_s;
        }
    }
    void ranges() {
        QFETCH(QLocale, locale);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // Has to live until both ranges are written, since the functions take no locale argument.
        LocaleScope scope(locale);
        const QDateTime s = local(u"2025-01-14 "_s + start), e = local(u"2025-01-14 "_s + end);
        QTEST(gridtext::compactGridRange(s, e), "compact");
        QTEST(gridtext::gridRange(s, e), "full");
    }

    // The night the clocks go back, a time of the hour shown twice says which
    // of the two it is; the times around it stay as they are.
    void rangesTheNightTheClocksGoBack_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("compact");
        QTest::addColumn<QString>("full");
        // Rows are UTC instants because the wall-clock text 2:30 names two moments that night.
        // Berlin goes back at 01:00 UTC, so 00:30Z is 2:30 CEST and 01:30Z is 2:30 CET.
        const auto utc = [](const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); };
        QTest::newRow("the first 2:30 for an hour") << utc("2027-10-31T00:30:00Z") << utc("2027-10-31T01:30:00Z")
                                                    << u"2:30 CEST – 2:30 CET"_s << u"2:30 CEST – 2:30 CET"_s;
        QTest::newRow("the second 2:30 for an hour") << utc("2027-10-31T01:30:00Z") << utc("2027-10-31T02:30:00Z")
                                                     << u"2:30 CET – 3:30"_s << u"2:30 CET – 3:30"_s;
        // 23:00Z is 1:00 CEST, which occurs once and gets no zone name; 2:00 lies in the doubled
        // hour and gets one.
        QTest::newRow("1 to 2, the first")
            << utc("2027-10-30T23:00:00Z") << utc("2027-10-31T00:00:00Z") << u"1 – 2 CEST"_s << u"1:00 – 2:00 CEST"_s;
        QTest::newRow("an ordinary night")
            << utc("2027-10-24T00:30:00Z") << utc("2027-10-24T01:30:00Z") << u"2:30 – 3:30"_s << u"2:30 – 3:30"_s;
    }
    void rangesTheNightTheClocksGoBack() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QTEST(gridtext::compactGridRange(start, end), "compact");
        QTEST(gridtext::gridRange(start, end), "full");
    }

    void gutterLabels_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << u"1 AM"_s;
        QTest::newRow("11") << 11 << u"11 AM"_s;
        QTest::newRow("noon") << 12 << u"12 PM"_s;
        QTest::newRow("23") << 23 << u"11 PM"_s;
    }
    void gutterLabels() {
        QFETCH(int, hour);
        QTEST(gridtext::gutterHourLabel(hour), "label");
    }

    // The now badge hides the gutter label it sits on, and only that one.
    void hourLabelCovered_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("now");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<bool>("covered");
        // What counts is the distance in height: minutes off the hour times hourHeight / 60. 1:47
        // is minute 107, 13 before 2 AM and 47 after 1 AM.
        QTest::newRow("1:47 over 2 AM") << 2 << 107 << 60.0 << true;
        QTest::newRow("1:47 leaves 1 AM") << 1 << 107 << 60.0 << false;
        QTest::newRow("on the hour") << 9 << 540 << 60.0 << true;
        // At height 60 a minute is one unit, and the limit falls between 17 and 18 on either side.
        QTest::newRow("17 minutes past still crowds it") << 9 << 557 << 60.0 << true;
        QTest::newRow("18 minutes past is clear") << 9 << 558 << 60.0 << false;
        QTest::newRow("17 minutes before still crowds it") << 9 << 523 << 60.0 << true;
        QTest::newRow("18 minutes before is clear") << 9 << 522 << 60.0 << false;
        // Ten minutes are 20 units at height 120, so the label is clear. At height 30, half past
        // is 15 units from both neighbours, so both are covered.
        QTest::newRow("tall hours: 10 minutes past is clear") << 9 << 550 << 120.0 << false;
        QTest::newRow("short hours: half past touches both") << 9 << 570 << 30.0 << true;
        QTest::newRow("short hours: half past touches the next") << 10 << 570 << 30.0 << true;
    }
    void hourLabelCovered() {
        QFETCH(int, hour);
        QFETCH(int, now);
        QFETCH(double, hourHeight);
        QTEST(gridtext::hourLabelCovered(hour, now, hourHeight), "covered");
    }

    void hourAnchors_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("startHour");
        QTest::addColumn<int>("reveal");
        // The start anchor is one hour before the time's own hour and the revealed hour three
        // before, both held at 0 or above; minutes do not count. 14:59 gives 13 and 11, while
        // 02:30 gives 1 and 0.
        QTest::newRow("00:40") << u"00:40:00"_s << u"hour-0"_s << 0;
        QTest::newRow("01:59") << u"01:59:00"_s << u"hour-0"_s << 0;
        QTest::newRow("02:30") << u"02:30:00"_s << u"hour-1"_s << 0;
        QTest::newRow("09:10") << u"09:10:00"_s << u"hour-8"_s << 6;
        QTest::newRow("10:15") << u"10:15:00"_s << u"hour-9"_s << 7;
        QTest::newRow("14:59") << u"14:59:00"_s << u"hour-13"_s << 11;
        QTest::newRow("23:59") << u"23:59:00"_s << u"hour-22"_s << 20;
    }
    void hourAnchors() {
        QFETCH(QString, time);
        const QDateTime t = local(u"2025-01-14 "_s + time);
        QTEST(gridtext::startHourID(t), "startHour");
        QTEST(gridtext::revealHour(t), "reveal");
    }

    void snappedMinute_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<int>("minute");
        const double inf = std::numeric_limits<double>::infinity();
        // The minute is y / hourHeight * 60, taken down to a quarter hour: 100 / 56 * 60 is 107.1
        // and gives 105, and 55.9 comes to 59.9, still 45.
        QTest::newRow("100") << 100.0 << 56.0 << 105;
        QTest::newRow("55.9") << 55.9 << 56.0 << 45;
        // Results stay between 0 and 1425, the day's last quarter (23:45). A y of 1400 is 25 hours
        // down and ends there.
        QTest::newRow("above the column") << -10.0 << 56.0 << 0;
        QTest::newRow("below the column") << 1400.0 << 56.0 << 1425;
        QTest::newRow("503 is 08:45") << 503.0 << 56.0 << 525;
        // 100 / 0 is infinite and goes to the last quarter; 0 / 0 is NaN and goes to 0.
        QTest::newRow("zero hour height") << 100.0 << 0.0 << 1425;
        QTest::newRow("zero over zero") << 0.0 << 0.0 << 0;
        QTest::newRow("infinite y") << inf << 56.0 << 1425;
        QTest::newRow("NaN y") << std::numeric_limits<double>::quiet_NaN() << 56.0 << 0;
        // The limit has to be applied while the value is still a double: converting one this large
        // to an integer is undefined behaviour.
        QTest::newRow("beyond 64 bits") << 1e300 << 56.0 << 1425;
    }
    void snappedMinute() {
        QFETCH(double, y);
        QFETCH(double, hourHeight);
        QTEST(gridtext::snappedMinute(y, hourHeight), "minute");
    }
};

QTEST_GUILESS_MAIN(TestGridTexts)
}  // namespace tst_GridTexts
#include "tst_GridTexts.moc"

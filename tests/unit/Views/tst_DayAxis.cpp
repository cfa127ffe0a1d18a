#include "Views/Calendar/CalendarView/Grid/DayAxis.h"
#include "Views/Calendar/CalendarView/Grid/GridGeometry.h"

#include "TimeZoneScope.h"

#include <QTest>

namespace tst_DayAxis {
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kHour = 56;

QDateTime utc(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t;
}

Calendar calendarIn(const QByteArray& zone) { return Calendar(QTimeZone(zone), Qt::Monday); }

gridgeo::DayAxis axisOf(const QByteArray& zone, QDate date) {
    const Calendar cal = calendarIn(zone);
    return gridgeo::DayAxis(cal, cal.startOfDay(date), kHour);
}

// "2*@120": the hour 2 (shown twice that day) at 120 minutes from the day's start.
QString marks(const QList<gridgeo::HourMark>& hours, qsizetype from, qsizetype count) {
    QStringList out;
    for (qsizetype i = from; i < std::min(hours.size(), from + count); ++i)
        out << QString::number(hours[i].hour) + (hours[i].repeated ? u"*"_s : QString()) + u'@' +
                   QString::number(hours[i].minute);
    return out.join(u' ');
}

QString changes(const QList<gridgeo::ClockChange>& list) {
    QStringList out;
    for (const gridgeo::ClockChange& c : list)
        out << (c.shiftMinutes > 0 ? u"+"_s : QString()) + QString::number(c.shiftMinutes) + u'@' +
                   QString::number(c.minute);
    return out.join(u' ');
}

}  // namespace

class TestDayAxis : public QObject {
    Q_OBJECT

private slots:
    // A day column is as long as the day lasts and has the wall clock's hours
    // where they fall: 1 AM then 3 AM the night the clocks go forward, the
    // repeated hour twice the night they go back, in zones west and east of
    // UTC, one half an hour off the hour, one whose day starts at 01:00 and one
    // whose clocks move by half an hour.
    void lengthsAndHours_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("change");
        QTest::newRow("Berlin, summer") << QByteArray("Europe/Berlin") << QDate(2027, 7, 14) << 1440.0
                                        << u"0@0 1@60 2@120 3@180 4@240"_s << u"22@1320 23@1380"_s << 24 << u""_s;
        QTest::newRow("Berlin, forward") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28) << 1380.0
                                         << u"0@0 1@60 3@120 4@180 5@240"_s << u"22@1260 23@1320"_s << 23
                                         << u"+60@120"_s;
        QTest::newRow("Berlin, back") << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << 1500.0
                                      << u"0@0 1@60 2*@120 2*@180 3@240"_s << u"22@1380 23@1440"_s << 25
                                      << u"-60@180"_s;
        QTest::newRow("New York, forward")
            << QByteArray("America/New_York") << QDate(2027, 3, 14) << 1380.0 << u"0@0 1@60 3@120 4@180 5@240"_s
            << u"22@1260 23@1320"_s << 23 << u"+60@120"_s;
        QTest::newRow("New York, back") << QByteArray("America/New_York") << QDate(2027, 11, 7) << 1500.0
                                        << u"0@0 1*@60 1*@120 2@180 3@240"_s << u"22@1380 23@1440"_s << 25
                                        << u"-60@120"_s;
        QTest::newRow("Adelaide, forward")
            << QByteArray("Australia/Adelaide") << QDate(2027, 10, 3) << 1380.0 << u"0@0 1@60 3@120 4@180 5@240"_s
            << u"22@1260 23@1320"_s << 23 << u"+60@120"_s;
        QTest::newRow("Adelaide, back") << QByteArray("Australia/Adelaide") << QDate(2027, 4, 4) << 1500.0
                                        << u"0@0 1@60 2*@120 2*@180 3@240"_s << u"22@1380 23@1440"_s << 25
                                        << u"-60@180"_s;
        QTest::newRow("Santiago, midnight skipped")
            << QByteArray("America/Santiago") << QDate(2027, 9, 5) << 1380.0 << u"1@0 2@60 3@120 4@180 5@240"_s
            << u"22@1260 23@1320"_s << 23 << u"+60@0"_s;
        QTest::newRow("Santiago, back at midnight")
            << QByteArray("America/Santiago") << QDate(2027, 4, 3) << 1500.0 << u"0@0 1@60 2@120 3@180 4@240"_s
            << u"23*@1380 23*@1440"_s << 25 << u"-60@1440"_s;
        QTest::newRow("Lord Howe, back half an hour")
            << QByteArray("Australia/Lord_Howe") << QDate(2027, 4, 4) << 1470.0 << u"0@0 1@60 2@150 3@210 4@270"_s
            << u"22@1350 23@1410"_s << 24 << u"-30@120"_s;
        QTest::newRow("UTC") << QByteArray("UTC") << QDate(2027, 10, 31) << 1440.0 << u"0@0 1@60 2@120 3@180 4@240"_s
                             << u"22@1320 23@1380"_s << 24 << u""_s;
    }
    void lengthsAndHours() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(double, length);
        QFETCH(int, count);
        const gridgeo::DayAxis axis = axisOf(zone, date);
        QCOMPARE(axis.lengthMinutes(), length);
        QCOMPARE(axis.height(), length / 60 * kHour);
        const QList<gridgeo::HourMark> hours = axis.hours();
        QTEST(marks(hours, 0, 5), "first");
        QTEST(marks(hours, hours.size() - 2, 2), "last");
        QCOMPARE(hours.size(), count);
        QTEST(changes(axis.changes()), "change");
        // Each line lies on its hour: the instant there reads that hour on the wall clock.
        for (const gridgeo::HourMark& mark : hours) {
            const QTime wall = axis.calendar().wallTime(axis.at(mark.minute));
            QCOMPARE(wall, QTime(mark.hour, 0));
        }
    }

    // Every quarter hour of the day has its own slot, one real quarter hour
    // after the one above: a click's y, a sweep's end, a drop's start and a
    // resized end turn into that instant and back into that y, down to the
    // day's last slot and never past it.
    void everyQuarterHourIsItsOwnSlot_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Berlin, summer") << QByteArray("Europe/Berlin") << QDate(2027, 7, 14);
        QTest::newRow("Berlin, forward") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28);
        QTest::newRow("Berlin, back") << QByteArray("Europe/Berlin") << QDate(2027, 10, 31);
        QTest::newRow("New York, forward") << QByteArray("America/New_York") << QDate(2027, 3, 14);
        QTest::newRow("New York, back") << QByteArray("America/New_York") << QDate(2027, 11, 7);
        QTest::newRow("Adelaide, forward") << QByteArray("Australia/Adelaide") << QDate(2027, 10, 3);
        QTest::newRow("Adelaide, back") << QByteArray("Australia/Adelaide") << QDate(2027, 4, 4);
        QTest::newRow("Lord Howe, forward") << QByteArray("Australia/Lord_Howe") << QDate(2027, 10, 3);
    }
    void everyQuarterHourIsItsOwnSlot() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        const gridgeo::DayAxis axis = axisOf(zone, date);
        const int last = axis.lastStartMinute();
        QCOMPARE(double(last), axis.lengthMinutes() - 15);
        for (int m = 0; m <= last; m += 15) {
            const QDateTime at = axis.at(m);
            QCOMPARE(axis.day().start().secsTo(at), qint64(m) * 60);
            QCOMPARE(axis.minutes(at), double(m));
            QCOMPARE(axis.y(at), m * kHour / 60);
            // Anywhere within the slot's 14 points.
            QCOMPARE(axis.snappedMinute(axis.y(at) + 0.5), m);
            QCOMPARE(axis.snappedMinute(axis.y(at) + kHour / 4 - 0.5), m);
            QVERIFY(axis.calendar().isSameDay(at, axis.day().start()));
        }
        QCOMPARE(axis.snappedMinute(axis.height() + 200), last);
        QCOMPARE(axis.snappedMinute(-30), 0);
        QCOMPARE(axis.at(axis.lengthMinutes()), axis.day().end());
        QCOMPARE(axis.at(-15), axis.day().start());
        // Anything after the day sits at the column's bottom, anything before at its top.
        QCOMPARE(axis.y(axis.day().end().addSecs(3600)), axis.height());
        QCOMPARE(axis.y(axis.day().start().addSecs(-3600)), 0.0);
    }

    // An event is drawn as tall as it lasts, wherever the clocks change: at
    // the default hour height a 1-hour card is 53 points and a 2-hour one 109,
    // the first 2:30 of the night the clocks go back lies an hour above the
    // second, and 4 AM the night they go forward lies two hours below 1 AM.
    void cardFrames_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        const double hour = kHour - 3, twoHours = 2 * kHour - 3;
        QTest::newRow("Berlin back, the first 2:30 for an hour")
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << utc("2027-10-31T00:30:00Z")
            << utc("2027-10-31T01:30:00Z") << 150 * kHour / 60 + 1 << hour;
        QTest::newRow("Berlin back, the second 2:30 for an hour")
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << utc("2027-10-31T01:30:00Z")
            << utc("2027-10-31T02:30:00Z") << 210 * kHour / 60 + 1 << hour;
        QTest::newRow("Berlin back, 1:30 for two hours across the change")
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << utc("2027-10-30T23:30:00Z")
            << utc("2027-10-31T01:30:00Z") << 90 * kHour / 60 + 1 << twoHours;
        QTest::newRow("Berlin back, 11 PM to midnight")
            << QByteArray("Europe/Berlin") << QDate(2027, 10, 31) << utc("2027-10-31T22:00:00Z")
            << utc("2027-10-31T23:00:00Z") << 24 * kHour + 1 << hour;
        QTest::newRow("Berlin forward, 1 AM to 4 AM lasts two hours")
            << QByteArray("Europe/Berlin") << QDate(2027, 3, 28) << utc("2027-03-28T00:00:00Z")
            << utc("2027-03-28T02:00:00Z") << kHour + 1 << twoHours;
        QTest::newRow("Berlin forward, 10 AM nine hours down")
            << QByteArray("Europe/Berlin") << QDate(2027, 3, 28) << utc("2027-03-28T08:00:00Z")
            << utc("2027-03-28T09:00:00Z") << 9 * kHour + 1 << hour;
        QTest::newRow("New York back, the second 1:30 for an hour")
            << QByteArray("America/New_York") << QDate(2027, 11, 7) << utc("2027-11-07T06:30:00Z")
            << utc("2027-11-07T07:30:00Z") << 150 * kHour / 60 + 1 << hour;
        QTest::newRow("New York forward, 1:30 for two hours")
            << QByteArray("America/New_York") << QDate(2027, 3, 14) << utc("2027-03-14T06:30:00Z")
            << utc("2027-03-14T08:30:00Z") << 90 * kHour / 60 + 1 << twoHours;
        QTest::newRow("Adelaide back, the first 2:30 for two hours")
            << QByteArray("Australia/Adelaide") << QDate(2027, 4, 4) << utc("2027-04-03T16:00:00Z")
            << utc("2027-04-03T18:00:00Z") << 150 * kHour / 60 + 1 << twoHours;
        QTest::newRow("Adelaide forward, 1:30 for an hour")
            << QByteArray("Australia/Adelaide") << QDate(2027, 10, 3) << utc("2027-10-02T16:00:00Z")
            << utc("2027-10-02T17:00:00Z") << 90 * kHour / 60 + 1 << hour;
        QTest::newRow("an ordinary day, as ever")
            << QByteArray("Europe/Berlin") << QDate(2027, 7, 14) << utc("2027-07-14T07:00:00Z")
            << utc("2027-07-14T08:00:00Z") << 9 * kHour + 1 << hour;
    }
    void cardFrames() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const gridgeo::DayAxis axis = axisOf(zone, date);
        const gridgeo::CardInput card{0, 1, 0, false, axis.minutes(start), axis.minutes(end), std::nullopt};
        const QRectF frame = gridgeo::cardFrame(card, 300, kHour, 14);
        QTEST(frame.top(), "top");
        QTEST(frame.height(), "height");
        QCOMPARE(frame.bottom(), axis.y(end) - 2);
    }

    // The gutter beside one day says which 2 AM is which the night the clocks
    // go back, and has no 2 AM the night they go forward; beside several days
    // it keeps an ordinary day's hours.
    void gutterLabels_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("labels");  // the labels from 12 AM to 4 AM of the day's start
        QTest::newRow("Berlin back") << QByteArray("Europe/Berlin") << QDate(2027, 10, 31)
                                     << u"|1 AM|2 AM CEST|2 AM CET|3 AM"_s;
        QTest::newRow("Berlin forward") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28)
                                        << u"|1 AM|3 AM|4 AM|5 AM"_s;
        QTest::newRow("New York back") << QByteArray("America/New_York") << QDate(2027, 11, 7)
                                       << u"|1 AM EDT|1 AM EST|2 AM|3 AM"_s;
        QTest::newRow("Adelaide back") << QByteArray("Australia/Adelaide") << QDate(2027, 4, 4)
                                       << u"|1 AM|2 AM ACDT|2 AM ACST|3 AM"_s;
        QTest::newRow("an ordinary day") << QByteArray("Europe/Berlin") << QDate(2027, 7, 14)
                                         << u"|1 AM|2 AM|3 AM|4 AM"_s;
    }
    void gutterLabels() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        const gridgeo::DayAxis axis = axisOf(zone, date);
        const QList<gridgeo::GutterLabel> labels = gridgeo::gutterLabels(axis);
        QStringList texts;
        for (qsizetype i = 0; i < 5; ++i)
            texts << (labels[i].zone.isEmpty() ? labels[i].text : labels[i].text + u' ' + labels[i].zone);
        QTEST(texts.join(u'|'), "labels");
        QCOMPARE(labels.size(), axis.hours().size());
        for (qsizetype i = 0; i < labels.size(); ++i) QCOMPARE(labels[i].y, axis.yOfMinute(axis.hours()[i].minute));

        const QList<gridgeo::GutterLabel> ordinary = gridgeo::ordinaryGutterLabels(kHour);
        QCOMPARE(ordinary.size(), 24);
        QCOMPARE(ordinary[3].text, u"3 AM"_s);
        QCOMPARE(ordinary[3].y, 3 * kHour);
        QVERIFY(ordinary[0].text.isEmpty());
    }

    void clockChangeTexts() {
        QCOMPARE(gridgeo::clockChangeText({180, -60}), u"Clocks go back 1 hour"_s);
        QCOMPARE(gridgeo::clockChangeText({120, 60}), u"Clocks go forward 1 hour"_s);
        QCOMPARE(gridgeo::clockChangeText({120, -30}), u"Clocks go back 30 minutes"_s);
        QCOMPARE(gridgeo::clockChangeText({120, 120}), u"Clocks go forward 2 hours"_s);
    }

    // The row a time sits in is counted on its own column's axis: the hour row
    // before now that the grid opens at, and the rows a reveal scrolls back from.
    void rows_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<int>("row");
        QTest::newRow("ordinary 10:15") << QByteArray("Europe/Berlin") << utc("2027-07-14T08:15:00Z") << 10;
        QTest::newRow("back, second 2:30") << QByteArray("Europe/Berlin") << utc("2027-10-31T01:30:00Z") << 3;
        QTest::newRow("back, 10:15") << QByteArray("Europe/Berlin") << utc("2027-10-31T09:15:00Z") << 11;
        QTest::newRow("forward, 10:15") << QByteArray("Europe/Berlin") << utc("2027-03-28T08:15:00Z") << 9;
    }
    void rows() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, t);
        const Calendar cal = calendarIn(zone);
        QTEST(gridgeo::rowOf(gridgeo::DayAxis(cal, t, kHour), t), "row");
    }
};

QTEST_GUILESS_MAIN(TestDayAxis)
}  // namespace tst_DayAxis
#include "tst_DayAxis.moc"

// A month cell's rows on a real store, in zones east and west of UTC: an
// all-day event in the cells of its own days only, and a meeting that runs
// across midnight saying on each later day what it is there, in the row, its
// spoken name and the day popover's time line.

#include "WritesWorld.h"

#include "Store/AppStore.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/CalendarView/CalendarShell.h"

#include <QLocale>
#include <QTest>

namespace tst_MonthCellRows {
using namespace Qt::StringLiterals;
using namespace writes;

namespace {

// "title | time | popover time | spoken name" of each event row of the cell.
QStringList rowsOf(AppStore& store, QDate day) {
    CalendarShell shell;
    const QDateTime start = Calendar::current().startOfDay(day);
    QStringList out;
    for (const QVariant& v : shell.monthCell(&store, start, 0).items) {
        const MonthCellItem item = v.value<MonthCellItem>();
        if (!item.isEvent) continue;
        const CalendarEvent event = item.event.value<CalendarEvent>();
        out << event.title + u" | "_s + item.time + u" | "_s + item.timeLine + u" | "_s + item.name;
    }
    return out;
}

}  // namespace

class TestMonthCellRows : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }
    void cleanup() { m_zone.reset(); }

    void rowsOnEachDay_data() {
        QTest::addColumn<QByteArray>("zone");
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void rowsOnEachDay() {
        QFETCH(QByteArray, zone);
        m_zone.emplace(zone);
        World w;
        const QTimeZone here(zone);
        const QDate thursday(2025, 1, 16);
        CalendarEvent conference =
            readmodel::event(kPrimary + u"|conf"_s, u"Conference"_s, QDateTime(QDate(2025, 1, 14), QTime(0, 0), here),
                             QDateTime(thursday, QTime(0, 0), here));
        conference.isAllDay = true;
        const CalendarEvent deploy =
            readmodel::event(kPrimary + u"|deploy"_s, u"Night deploy"_s, QDateTime(thursday, QTime(22, 0), here),
                             QDateTime(thursday.addDays(1), QTime(2, 0), here));
        const CalendarEvent away = readmodel::event(kPrimary + u"|away"_s, u"Weekend away"_s,
                                                    QDateTime(QDate(2025, 1, 17), QTime(18, 30), here),
                                                    QDateTime(QDate(2025, 1, 19), QTime(9, 15), here));
        w.store->setEvents({conference, deploy, away});

        QCOMPARE(rowsOf(*w.store, QDate(2025, 1, 13)), QStringList());
        QCOMPARE(rowsOf(*w.store, QDate(2025, 1, 14)), QStringList{u"Conference |  | All day | Conference"_s});
        QCOMPARE(rowsOf(*w.store, QDate(2025, 1, 15)), QStringList{u"Conference |  | All day | Conference"_s});
        QCOMPARE(rowsOf(*w.store, thursday),
                 QStringList{u"Night deploy | 10:00 | 10 PM – 2 AM | Night deploy, from 10:00 PM until Fri 2:00 AM"_s});
        QCOMPARE(
            rowsOf(*w.store, thursday.addDays(1)),
            (QStringList{u"Night deploy | until 2:00 | Until 2 AM | Night deploy, from Thu 10:00 PM until 2:00 AM"_s,
                         u"Weekend away | 6:30 | 6:30 PM – 9:15 AM | Weekend away, from 6:30 PM until Sun 9:15 AM"_s}));
        QCOMPARE(rowsOf(*w.store, QDate(2025, 1, 18)),
                 QStringList{u"Weekend away | all day | All day | Weekend away, from Fri 6:30 PM until Sun 9:15 AM"_s});
        QCOMPARE(
            rowsOf(*w.store, QDate(2025, 1, 19)),
            QStringList{u"Weekend away | until 9:15 | Until 9:15 AM | Weekend away, from Fri 6:30 PM until 9:15 AM"_s});
    }
};

QTEST_GUILESS_MAIN(TestMonthCellRows)
}  // namespace tst_MonthCellRows
#include "tst_MonthCellRows.moc"

// The Notifications page's digest pop-ups: the times offered, the stored time
// put in its place, "Off", and what the pop-up shows.

#include "Views/Settings/Pages/NotificationsSettingsModel.h"

#include <QTest>

#include <algorithm>

namespace tst_NotificationsSettings {
using namespace Qt::StringLiterals;

// Checks three pure functions in notificationsRules that work in minutes after midnight, with -1
// standing for Off. The table-driven slots take their rows from the matching _data slot, and no
// state passes between tests.
class TestNotificationsSettings : public QObject {
    Q_OBJECT

private slots:
    void options_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("storedAt");
        // Off, then fifteen half hours from 5:00 to 12:00.
        QTest::newRow("brief at a listed time") << 5 << 12 << qint64(480) << 16 << 7;
        // 475 is not on a half hour, so it adds an entry: it lands at index 7, just before 480,
        // and the count goes from 16 to 17.
        QTest::newRow("brief at 7:55 is put in its place") << 5 << 12 << qint64(475) << 17 << 7;
        QTest::newRow("wrap-up") << 14 << 22 << qint64(1020) << 18 << 7;
        // 22:00 is 1320, so 1440 goes after it as the nineteenth entry, index 18.
        QTest::newRow("midnight after the last") << 14 << 22 << qint64(1440) << 19 << 18;
        QTest::newRow("a time outside the day is not offered") << 14 << 22 << qint64(5000) << 18 << -1;
    }
    void options() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(qint64, stored);
        QFETCH(int, count);
        QFETCH(int, storedAt);
        const QList<int> options = notificationsRules::digestOptions(first, last, stored);
        QCOMPARE(options.size(), count);
        QCOMPARE(options.first(), -1);
        // A storedAt of -1 is indexOf's "not found", not the Off value, which sits at index 0.
        QCOMPARE(options.indexOf(int(stored)), storedAt);
        QVERIFY(std::is_sorted(options.begin(), options.end()));
    }

    void titles_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("title");
        QTest::newRow("off") << -1 << u"Off"_s;
        QTest::newRow("7:55") << 475 << u"7:55 AM"_s;
        QTest::newRow("midnight") << 1440 << u"Midnight"_s;
    }
    void titles() {
        QFETCH(int, value);
        QFETCH(QString, title);
        QCOMPARE(notificationsRules::digestTitle(value), title);
    }

    // A switched-off digest shows Off whatever time is stored; a switched-on one caps a too-late
    // time, so 9999 becomes 1440.
    void shownValue() {
        QCOMPARE(notificationsRules::digestValue(true, 480), 480);
        QCOMPARE(notificationsRules::digestValue(false, 480), -1);
        QCOMPARE(notificationsRules::digestValue(true, 9999), 1440);
    }
};

QTEST_GUILESS_MAIN(TestNotificationsSettings)
}  // namespace tst_NotificationsSettings
#include "tst_NotificationsSettings.moc"

// The Tasks and events page's rules: minute labels, the working hours as shown
// and as written, the weekday chips, task lengths and the "On calendar" pop-up.

#include "Models/GCalendar.h"
#include "TimeZoneScope.h"
#include "Views/Settings/Pages/TasksEventsSettingsModel.h"

#include <QTest>

namespace tst_TasksEventsSettings {
using namespace Qt::StringLiterals;
namespace rules = tasksEventsRules;

namespace {

// Calls the tasksEventsRules functions directly with plain values and compares the results; no
// settings are read or saved. Times are minutes from midnight, and 1440 stands for the end of the
// day, which is offered as an end but not as a start. A stored pair of hours may be broken:
// normalisedHours turns it into one that can be shown, while withStart and withEnd work out the
// pair to write after a change. Weekdays are numbered from 1 for Sunday. The calendars built here
// are found again by a key made of the account's address, a bar and the calendar's id.
GCalendar calendar(const QString& email, const QString& id, const QString& name) {
    GCalendar c;
    c.accountEmail = email;
    c.id = id;
    c.summary = name;
    return c;
}

}  // namespace

class TestTasksEventsSettings : public QObject {
    Q_OBJECT

private slots:
    void minuteLabels_data() {
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("label");
        QTest::newRow("midnight start") << 0 << u"12:00 AM"_s;
        QTest::newRow("nine") << 540 << u"9:00 AM"_s;
        QTest::newRow("quarter past noon") << 735 << u"12:15 PM"_s;
        QTest::newRow("last start") << 1425 << u"11:45 PM"_s;
        // Named in words, because "12:00 AM" already stands for minute 0 and the two ends of the
        // day must not look alike.
        QTest::newRow("end of day") << 1440 << u"Midnight"_s;
    }
    void minuteLabels() {
        QFETCH(int, minute);
        QFETCH(QString, label);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(rules::minuteLabel(minute, english), label);
        // On a day the clocks go forward the label still names the time on the clock.
        {
            // Counting 540 minutes on from midnight on such a day would reach 10:00 and not 9:00.
            // The expected label is the same as outside this block.
            const TimeZoneScope zone("Europe/Berlin");
            QCOMPARE(rules::minuteLabel(minute, english), label);
        }
    }

    void normalisedHours_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<int>("shownStart");
        QTest::addColumn<int>("shownEnd");
        // The qint64 casts are needed: Qt Test checks each value's type against its column, and a
        // plain 540 is an int.
        QTest::newRow("defaults") << qint64(540) << qint64(1080) << 540 << 1080;
        QTest::newRow("evening") << qint64(1020) << qint64(1440) << 1020 << 1440;
        QTest::newRow("end of zero") << qint64(0) << qint64(0) << 540 << 1080;
        // 300 would be a usable start, but a bad end discards both values, so the defaults of 540
        // and 1080 are shown together and never mixed with stored ones.
        QTest::newRow("negative end") << qint64(300) << qint64(-15) << 540 << 1080;
        // An end equal to the start counts as broken too; the end has to be later.
        QTest::newRow("start at the end") << qint64(600) << qint64(600) << 540 << 1080;
        QTest::newRow("start after the end") << qint64(700) << qint64(600) << 540 << 1080;
        // A value outside the day is moved to its nearest edge, and the pair is kept as long as
        // the end is still after the start. Here 2000 becomes 1440, and in the next row -60
        // becomes 0.
        QTest::newRow("end past the day is kept to it") << qint64(600) << qint64(2000) << 600 << 1440;
        QTest::newRow("start before the day") << qint64(-60) << qint64(600) << 0 << 600;
    }
    void normalisedHours() {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(int, shownStart);
        QFETCH(int, shownEnd);
        QCOMPARE(rules::normalisedHours(start, end), (rules::WorkHours{shownStart, shownEnd}));
    }

    void hoursWrites_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("minute");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("newStart");
        QTest::addColumn<qint64>("newEnd");
        QTest::newRow("start before the end")
            << u"start"_s << 480 << qint64(540) << qint64(1080) << qint64(480) << qint64(1080);
        // The chosen start is kept and the end gives way: 1080 + 60 = 1140.
        QTest::newRow("start at the end moves it an hour")
            << u"start"_s << 1080 << qint64(540) << qint64(1080) << qint64(1080) << qint64(1140);
        // An hour on would be 1470, past the end of the day, so the end stops at 1440.
        QTest::newRow("late start moves the end to midnight")
            << u"start"_s << 1410 << qint64(540) << qint64(1080) << qint64(1410) << qint64(1440);
        // Only 15 minutes remain, but the end is still after the start, so it is not moved.
        QTest::newRow("last start leaves a midnight end")
            << u"start"_s << 1425 << qint64(540) << qint64(1440) << qint64(1425) << qint64(1440);
        QTest::newRow("end after the start")
            << u"end"_s << 1200 << qint64(540) << qint64(1080) << qint64(540) << qint64(1200);
        // The start holds here and the chosen end gives way: 540 + 15 = 555.
        QTest::newRow("end before the start is a quarter after")
            << u"end"_s << 300 << qint64(540) << qint64(1080) << qint64(540) << qint64(555);
        // 555 is a quarter after 540, the start that is shown for this broken pair, and not after
        // the stored 700. The stored start is written back as it was.
        QTest::newRow("end on a broken pair leaves the start")
            << u"end"_s << 480 << qint64(700) << qint64(0) << qint64(700) << qint64(555);
    }
    void hoursWrites() {
        QFETCH(QString, step);
        QFETCH(int, minute);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(qint64, newStart);
        QFETCH(qint64, newEnd);
        // Both functions take the chosen minute first and then the stored pair. Any step other
        // than "start" is treated as a change of the end.
        const auto written =
            step == u"start"_s ? rules::withStart(minute, start, end) : rules::withEnd(minute, start, end);
        QCOMPARE(written.start, newStart);
        QCOMPARE(written.end, newEnd);
    }

    void choices() {
        const QList<int> starts = rules::startChoices();
        // One choice for each quarter of an hour: 1440 / 15 = 96, from 0 to 1425.
        QCOMPARE(starts.size(), 96);
        QCOMPARE(starts.first(), 0);
        QCOMPARE(starts.last(), 1425);
        QCOMPARE(rules::endChoices(0).size(), 96);
        const QList<int> afterFive = rules::endChoices(1020);
        // The first end offered is 15 minutes after the start, the same smallest gap that withEnd
        // keeps.
        QCOMPARE(afterFive.first(), 1035);
        QCOMPARE(afterFive.last(), 1440);
    }

    void chips_data() {
        QTest::addColumn<QList<qint64>>("days");
        QTest::addColumn<int>("day");
        QTest::addColumn<QList<qint64>>("after");
        QTest::newRow("Wednesday off") << QList<qint64>{2, 3, 4, 5, 6} << 4 << QList<qint64>{2, 3, 5, 6};
        // The stored days may be in any order. Adding one also sorts the list.
        QTest::newRow("Wednesday back in order") << QList<qint64>{6, 2, 5, 3} << 4 << QList<qint64>{2, 3, 4, 5, 6};
        // Switching off the last day is allowed and gives an empty list.
        QTest::newRow("last day off leaves none") << QList<qint64>{2} << 2 << QList<qint64>{};
        QTest::newRow("Sunday on from none") << QList<qint64>{} << 1 << QList<qint64>{1};
        // Duplicates in the stored list must all go; with one 3 left behind, the day would still
        // be on.
        QTest::newRow("every copy removed") << QList<qint64>{3, 3, 4} << 3 << QList<qint64>{4};
    }
    void chips() {
        QFETCH(QList<qint64>, days);
        QFETCH(int, day);
        QFETCH(QList<qint64>, after);
        QCOMPARE(rules::toggledDay(days, day), after);
    }

    void chipOrder() {
        QCOMPARE(rules::chipOrder(false), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // True moves Sunday to the end. The day numbers themselves do not change, so the stored
        // days mean the same in either order.
        QCOMPARE(rules::chipOrder(true), (QList<int>{2, 3, 4, 5, 6, 7, 1}));
    }

    void lengthTitles_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("title");
        // The title doubles as the row's name, which newRow takes as a const char*. The pairs
        // therefore hold plain strings, and the column gets a QString made from each.
        for (auto [m, t] : std::initializer_list<std::pair<int, const char*>>{{15, "15m"},
                                                                              {30, "30m"},
                                                                              {45, "45m"},
                                                                              {60, "1h"},
                                                                              {90, "90m"},
                                                                              {120, "2h"}})
            QTest::newRow(t) << m << QString::fromLatin1(t);
    }
    void lengthTitles() {
        QFETCH(int, minutes);
        QFETCH(QString, title);
        QCOMPARE(rules::lengthTitle(minutes), title);
    }

    void calendarTitle_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("anyWritable");
        QTest::addColumn<QString>("title");
        QTest::newRow("one account") << u"ana@example.com|work"_s << 1 << true << u"Work"_s;
        // The address is put in front only when there is more than one account.
        QTest::newRow("two accounts") << u"ana@example.com|work"_s << 2 << true << u"ana@example.com · Work"_s;
        // The account is known but has no calendar with this id, so the prompt appears instead of
        // the old id.
        QTest::newRow("gone") << u"ana@example.com|old"_s << 2 << true << u"Choose a calendar"_s;
        QTest::newRow("none writable") << u"ana@example.com|work"_s << 1 << false << u"Choose a calendar"_s;
        // Markup in a calendar's name comes back unchanged, neither escaped nor stripped.
        QTest::newRow("name is kept as text") << u"bo@example.org|x"_s << 1 << true << u"<b>Team</b>"_s;
    }
    void calendarTitle() {
        QFETCH(QString, key);
        QFETCH(int, accounts);
        QFETCH(bool, anyWritable);
        QFETCH(QString, title);
        QList<GCalendar> writable;
        if (anyWritable)
            writable = {calendar(u"ana@example.com"_s, u"work"_s, u"Work"_s),
                        calendar(u"bo@example.org"_s, u"x"_s, u"<b>Team</b>"_s)};
        QCOMPARE(rules::calendarTitle(key, writable, accounts), title);
    }

    void calendarRowAndKey() {
        // The first flag has to be true for the row to show. After that, "both" or "block" is
        // enough, while "accept" also needs the second flag.
        QVERIFY(rules::showsCalendarRow(true, false, u"both"_s));
        QVERIFY(rules::showsCalendarRow(true, false, u"block"_s));
        QVERIFY(!rules::showsCalendarRow(true, false, u"accept"_s));
        QVERIFY(rules::showsCalendarRow(true, true, u"accept"_s));
        QVERIFY(!rules::showsCalendarRow(false, true, u"both"_s));

        const QList<GCalendar> writable{calendar(u"a@x.com"_s, u"1"_s, u"One"_s),
                                        calendar(u"a@x.com"_s, u"2"_s, u"Two"_s)};
        // With no saved key, or one that is no longer in the list, the first writable calendar is
        // shown. An empty list has no first entry and gives an empty key.
        QCOMPARE(rules::shownCalendarKey(std::nullopt, writable), u"a@x.com|1"_s);
        QCOMPARE(rules::shownCalendarKey(u"a@x.com|2"_s, writable), u"a@x.com|2"_s);
        QCOMPARE(rules::shownCalendarKey(u"a@x.com|gone"_s, writable), u"a@x.com|1"_s);
        QCOMPARE(rules::shownCalendarKey(std::nullopt, {}), QString());
    }
};

// Runs with a core application only, so the rules tested here must work without a window system.
QTEST_GUILESS_MAIN(TestTasksEventsSettings)
}  // namespace tst_TasksEventsSettings
#include "tst_TasksEventsSettings.moc"

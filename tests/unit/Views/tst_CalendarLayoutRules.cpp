// The rules of the calendar's all-day lane, month pages and swipe scrolling:
// absences and the two-per-day plan, the six-week matrix and the weekday
// header, a cell's order and overflow, where a dropped task lands, and the
// axis lock and column fractions of a swipe.
#include "Views/Calendar/CalendarView/AllDay/AllDayPlan.h"
#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"
#include "Views/Calendar/CalendarView/Month/PopoverPlacement.h"
#include "Views/Calendar/CalendarView/SwipeScroll.h"

#include "Models/QmlValue.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_CalendarLayoutRules {
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the calendar's layout rules without creating a view: events, tasks, rectangles or scroll
// steps go in, and plans, cell lists, positions or column fractions come out. Most rules are free
// functions tested through a _data table and a slot of the same name. swipe::Tracker is the
// exception: it remembers the axis of the current gesture between calls, so in its tests the order
// of events is part of what is checked. Dates are New York wall time unless a row names a zone,
// which brings the clock changes of March and November 2025 into the month rules.
const QTimeZone kZone("America/New_York");

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), kZone);
}

// The event ends at the midnight after its day, so the end is exclusive. The default title has no
// word that marks an absence; tests that need one pass a title such as "OOO".
CalendarEvent allDay(const QString& id, const QString& title = u"Offsite"_s) {
    CalendarEvent e;
    e.id = id;
    e.title = title;
    e.isAllDay = true;
    e.start = at(2025, 1, 14);
    e.end = at(2025, 1, 15);
    return e;
}

// An all-day event is given 86400 seconds, which is one calendar day only when the clocks do not
// change on it. The callers here use January dates, where that holds.
CalendarEvent makeEvent(const QString& id, QDateTime start, bool isAllDay = false) {
    CalendarEvent e;
    e.id = id;
    e.start = start;
    e.end = start.addSecs(isAllDay ? 86400 : 3600);
    e.isAllDay = isAllDay;
    return e;
}

// The id is left as TaskItem makes it, so a test that expects a certain task has to read the id
// from the object it built.
TaskItem task(const QString& title, std::optional<QDateTime> start) {
    TaskItem t;
    t.title = title;
    t.scheduledStart = start;
    return t;
}

QStringList ids(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) out << e.id;
    return out;
}

}  // namespace

class TestCalendarLayoutRules : public QObject {
    Q_OBJECT

private slots:
    // ---- the all-day lane ----

    void outOfOffice_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("away");
        QTest::newRow("capitals") << "Dana OOO" << true;
        // "laptop" contains "pto", and the row expects that to count. The words are searched as
        // plain substrings, so a change to whole-word matching would alter this result.
        QTest::newRow("inside a longer word") << "New laptop day" << true;
        QTest::newRow("holiday anywhere") << "Company Holidays" << true;
        QTest::newRow("paid time off") << "Paid Time Off" << true;
        QTest::newRow("on leave") << "Sam on leave" << true;
        QTest::newRow("an ordinary event") << "Offsite" << false;
        QTest::newRow("empty") << "" << false;
    }
    void outOfOffice() {
        QFETCH(QString, title);
        QFETCH(bool, away);
        QCOMPARE(allday::isOutOfOffice(title), away);
    }

    void splitKeepsOrderAndDropsTimedEvents() {
        // This title has a word that marks an absence, yet the event is not all-day. It must
        // appear in neither list, so the all-day check has to come before the title counts.
        CalendarEvent timed = makeEvent(u"t"_s, at(2025, 1, 14, 9));
        timed.title = u"Vacation planning"_s;
        const allday::Split s = allday::split(
            {allDay(u"a"_s), allDay(u"o1"_s, u"Dana - OOO"_s), timed, allDay(u"b"_s), allDay(u"o2"_s, u"vacation"_s)});
        QCOMPARE(ids(s.normal), (QStringList{"a", "b"}));
        QCOMPARE(ids(s.ooo), (QStringList{"o1", "o2"}));
    }

    void compactPlan_data() {
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("away");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("showsOut");
        QTest::addColumn<int>("more");
        QTest::newRow("nothing") << 0 << 0 << QStringList{} << false << 0;
        QTest::newRow("two chips") << 2 << 0 << QStringList{"n0", "n1"} << false << 0;
        // A day has two slots, and all absences together need one. If the chips and the absence
        // group fit, they are shown; otherwise the first chip stays and the pill takes the other
        // slot. Three chips therefore become n0 and a pill of 2.
        QTest::newRow("three: one chip and a pill of 2") << 3 << 0 << QStringList{"n0"} << false << 2;
        QTest::newRow("a chip and the group") << 1 << 1 << QStringList{"n0"} << true << 0;
        QTest::newRow("two and an absence: each absence counts in the pill")
            << 2 << 1 << QStringList{"n0"} << false << 2;
        QTest::newRow("absences alone share one slot") << 0 << 5 << QStringList{} << true << 0;
        QTest::newRow("a chip and a group of three") << 1 << 3 << QStringList{"n0"} << true << 0;
        // Three chips and an absence group need four slots, so only n0 is shown. The pill counts
        // events, not slots: 3 + 2 - 1 = 4.
        QTest::newRow("three and two absences") << 3 << 2 << QStringList{"n0"} << false << 4;
    }
    void compactPlan() {
        QFETCH(int, normal);
        QFETCH(int, away);
        QFETCH(QStringList, chips);
        QFETCH(bool, showsOut);
        QFETCH(int, more);
        allday::Split day;
        for (int i = 0; i < normal; ++i) day.normal << allDay(u"n"_s + QString::number(i));
        for (int i = 0; i < away; ++i) day.ooo << allDay(u"o"_s + QString::number(i), u"OOO"_s);
        const allday::CompactPlan plan = allday::compactPlan(day);
        QCOMPARE(ids(plan.chips), chips);
        QCOMPARE(plan.showsOut, showsOut);
        QCOMPARE(plan.more, more);
    }

    void laneHeight_data() {
        QTest::addColumn<AllDayRowMode>("mode");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("height");
        // Compact is fixed at 60 and hidden at 26, whatever the content. Expanded follows its
        // content between 60 and 196, so 40 becomes 60, 120 stays, and 400 becomes 196.
        QTest::newRow("compact ignores its content") << AllDayRowMode::compact << 150.0 << 60.0;
        QTest::newRow("expanded, short content") << AllDayRowMode::expanded << 40.0 << 60.0;
        QTest::newRow("expanded follows its content") << AllDayRowMode::expanded << 120.0 << 120.0;
        QTest::newRow("expanded stops at 196") << AllDayRowMode::expanded << 400.0 << 196.0;
        QTest::newRow("hidden") << AllDayRowMode::hidden << 120.0 << 26.0;
    }
    void laneHeight() {
        QFETCH(AllDayRowMode, mode);
        QFETCH(double, content);
        QFETCH(double, height);
        QCOMPARE(allday::laneHeight(mode, content), height);
    }

    void gutterTexts() {
        QCOMPARE(allday::showTooltip(0), u"Show all-day events"_s);
        QCOMPARE(allday::showTooltip(1), u"Show 1 all-day event"_s);
        QCOMPARE(allday::showTooltip(4), u"Show 4 all-day events"_s);
        QCOMPARE(allday::moreLabel(2), u"+2 more"_s);
    }

    void anchor_data() {
        QTest::addColumn<std::optional<QDateTime>>("day");
        QTest::addColumn<QString>("expected");
        // The number is seconds since the start of 2001 in UTC. To 14 January 2025 that is 8779
        // days, or 758505600 seconds, and five hours add 18000, giving 758523600. That instant is
        // midnight in New York.
        QTest::newRow("a whole number of seconds ends in .0")
            << std::optional(QDateTime(QDate(2025, 1, 14), QTime(5, 0), QTimeZone::utc())) << "allday-758523600.0";
        QTest::newRow("the reference date itself")
            << std::optional(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())) << "allday-0.0";
        QTest::newRow("a fraction keeps its digits")
            << std::optional(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), QTimeZone::utc())) << "allday-1.5";
        // One hour before the reference date is -3600, so the minus sign follows the prefix's own
        // dash. Text that splits the anchor at dashes would have to allow for this.
        QTest::newRow("before the reference date")
            << std::optional(QDateTime(QDate(2000, 12, 31), QTime(23, 0), QTimeZone::utc())) << "allday--3600.0";
        QTest::newRow("no day counts as 0") << std::optional<QDateTime>() << "allday-0.0";
    }
    void anchor() {
        QFETCH(std::optional<QDateTime>, day);
        QFETCH(QString, expected);
        QCOMPARE(allday::anchor(u"allday-"_s, day), expected);
    }

    // ---- the month pages ----

    void matrix_data() {
        QTest::addColumn<Qt::DayOfWeek>("firstWeekday");
        QTest::addColumn<QDate>("anchor");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<QDate>("lastCell");
        // February 2026 has 28 days and fills exactly four rows from its first Sunday. The grid
        // still has six, so the last two rows run on to 14 March.
        QTest::newRow("Sunday weeks, the 1st on a Sunday starts the grid")
            << Qt::Sunday << QDate(2026, 2, 17) << QDate(2026, 2, 1) << QDate(2026, 3, 14);
        QTest::newRow("Monday weeks, the 1st on a Sunday: six days before it")
            << Qt::Monday << QDate(2026, 3, 10) << QDate(2026, 2, 23) << QDate(2026, 4, 5);
        // Six days of February come first, and 6 + 31 = 37 cells do not fit in five rows of seven.
        // This is the case that needs the sixth row.
        QTest::newRow("Sunday weeks, a 31-day month from a Saturday ends in the sixth row")
            << Qt::Sunday << QDate(2025, 3, 31) << QDate(2025, 2, 23) << QDate(2025, 4, 5);
        QTest::newRow("a month holding the spring change")
            << Qt::Sunday << QDate(2025, 3, 9) << QDate(2025, 2, 23) << QDate(2025, 4, 5);
        QTest::newRow("a month holding the autumn change")
            << Qt::Monday << QDate(2025, 11, 2) << QDate(2025, 10, 27) << QDate(2025, 12, 7);
    }
    void matrix() {
        QFETCH(Qt::DayOfWeek, firstWeekday);
        QFETCH(QDate, anchor);
        QFETCH(QDate, firstCell);
        QFETCH(QDate, lastCell);
        const Calendar calendar(kZone, firstWeekday);
        // The anchor is 15:00 on a day inside the month. The grid has to depend on the month
        // alone, not on the anchor's day or time.
        const QList<QDateTime> days = month::gridDays(QDateTime(anchor, QTime(15, 0), kZone), calendar, false);
        QCOMPARE(days.size(), 42);
        QCOMPARE(calendar.day(days.first()), firstCell);
        QCOMPARE(calendar.day(days.last()), lastCell);
        for (qsizetype i = 0; i < days.size(); ++i) {
            // Every cell starts at its local midnight, one calendar day after the last.
            QCOMPARE(calendar.wallTime(days[i]), QTime(0, 0));
            // Stepping by 24 hours would fail here. New York skips an hour on 9 March 2025, so
            // midnight of that day plus 24 hours is 01:00 on the 10th, and the cells after it
            // would be off as well.
            QCOMPARE(calendar.day(days[i]), firstCell.addDays(i));
        }
        QCOMPARE(calendar.day(days.first()).dayOfWeek(), int(firstWeekday));
    }

    void matrixWithoutWeekends() {
        const Calendar calendar(kZone, Qt::Sunday);
        const QList<QDateTime> days = month::gridDays(at(2025, 3, 9), calendar, true);
        // Six weeks of five days remain. The full grid would start on Sunday 23 February, so the
        // first cell left is Monday the 24th.
        QCOMPARE(days.size(), 30);
        for (const QDateTime& d : days) QVERIFY(!calendar.isWeekend(d));
        QCOMPARE(calendar.day(days.first()), QDate(2025, 2, 24));
    }

    void weekdayHeader_data() {
        QTest::addColumn<Qt::DayOfWeek>("firstWeekday");
        QTest::addColumn<bool>("hideWeekends");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("from Sunday") << Qt::Sunday << false
                                     << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        QTest::newRow("from Monday") << Qt::Monday << false
                                     << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QTest::newRow("weekends hidden") << Qt::Sunday << true << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri"};
    }
    void weekdayHeader() {
        QFETCH(Qt::DayOfWeek, firstWeekday);
        QFETCH(bool, hideWeekends);
        QFETCH(QStringList, names);
        // The locale is passed in, so the names do not depend on the machine. The first weekday
        // and the weekend switch have to match those given to gridDays(), or the header would
        // stand over the wrong columns.
        QCOMPARE(month::weekdaySymbols(Calendar(kZone, firstWeekday), QLocale(u"en_US"_s), hideWeekends), names);
    }

    void cellOrder() {
        const TaskItem early = task(u"Early"_s, at(2025, 1, 14, 7));
        const TaskItem sameStart = task(u"Write notes"_s, at(2025, 1, 14, 9));
        // The input is out of order on purpose. overnight starts at 22:00 on the 13th and so comes
        // before midnight on the 14th, while the task at 09:00 is built before the event nine and
        // still has to follow it.
        const QList<month::Item> items = month::cellItems(
            {makeEvent(u"nine"_s, at(2025, 1, 14, 9)), makeEvent(u"midnight"_s, at(2025, 1, 14, 0)),
             makeEvent(u"overnight"_s, at(2025, 1, 13, 22)), makeEvent(u"allday"_s, at(2025, 1, 14), true),
             makeEvent(u"multiday"_s, at(2025, 1, 12), true)},
            {sameStart, early});
        QStringList order;
        for (const month::Item& item : items) order << item.id();
        // All-day first (the earlier start first), then by start; an event before a task at the same start.
        QCOMPARE(order, (QStringList{"e:multiday", "e:allday", "e:overnight", "e:midnight",
                                     "t:" + qmlvalue::id(early.id), "e:nine", "t:" + qmlvalue::id(sameStart.id)}));
    }

    // A timed event that runs across midnight says on each later day what it
    // is there: the time it runs until, or that it takes the whole day.
    void rowAndPopoverTimes_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<QTime>("startTime");
        QTest::addColumn<int>("endDay");
        QTest::addColumn<QTime>("endTime");
        QTest::addColumn<int>("cellDay");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("popover");
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"}) {
            // The zones include half-hour offsets, such as Kolkata at UTC+5:30. A rule that took
            // the day from UTC would put the start or the end on the wrong cell in some of them.
            const QByteArray z(zone);
            // Thursday 16 January 2025, 22:00 → Friday 02:00.
            QTest::addRow("%s: night deploy on Thursday", zone)
                << z << 16 << QTime(22, 0) << 17 << QTime(2, 0) << 16 << u"10:00"_s << u"10 PM – 2 AM"_s;
            QTest::addRow("%s: night deploy on Friday", zone)
                << z << 16 << QTime(22, 0) << 17 << QTime(2, 0) << 17 << u"until 2:00"_s << u"Until 2 AM"_s;
            QTest::addRow("%s: a weekend away on Saturday", zone)
                << z << 17 << QTime(18, 30) << 19 << QTime(9, 15) << 18 << u"all day"_s << u"All day"_s;
            QTest::addRow("%s: a weekend away on Sunday", zone)
                << z << 17 << QTime(18, 30) << 19 << QTime(9, 15) << 19 << u"until 9:15"_s << u"Until 9:15 AM"_s;
            // The end at 00:00 on the 17th belongs to the evening of the 16th. The popover gives
            // it as 12 AM, and the row keeps the plain start time.
            QTest::addRow("%s: to midnight, on its day", zone)
                << z << 16 << QTime(21, 0) << 17 << QTime(0, 0) << 16 << u"9:00"_s << u"9 PM – 12 AM"_s;
        }
    }
    void rowAndPopoverTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(int, startDay);
        QFETCH(QTime, startTime);
        QFETCH(int, endDay);
        QFETCH(QTime, endTime);
        QFETCH(int, cellDay);
        // rowTime() and popoverTime() take no locale, so the English one has to be in place while
        // they run. Without it the texts would follow the machine's settings.
        LocaleScope english(QLocale(u"en_US"_s));
        const QTimeZone z(zone);
        const Calendar calendar(z, Qt::Sunday);
        // makeEvent() ends an event one hour after its start, so the end is replaced with the
        // row's own to let it cross midnight.
        CalendarEvent event = makeEvent(u"e"_s, QDateTime(QDate(2025, 1, startDay), startTime, z));
        event.end = QDateTime(QDate(2025, 1, endDay), endTime, z);
        const QDateTime cell = calendar.startOfDay(QDate(2025, 1, cellDay));
        QTEST(month::rowTime(event, cell, calendar), "row");
        QTEST(month::popoverTime(event, cell, calendar), "popover");
    }

    void popoverTimeOfAnAllDayEvent() {
        const Calendar calendar(kZone, Qt::Sunday);
        const CalendarEvent event = makeEvent(u"a"_s, at(2025, 1, 12), true);
        QCOMPARE(month::popoverTime(event, at(2025, 1, 12), calendar), u"All day"_s);
        QCOMPARE(month::popoverTime(event, at(2025, 1, 12, 15), calendar), u"All day"_s);
    }

    void taskWithoutStartSortsFirstAmongTimed() {
        const QList<month::Item> items =
            month::cellItems({makeEvent(u"a"_s, at(2025, 1, 14, 8))}, {task(u"Loose"_s, std::nullopt)});
        // In a month cell, a task without a start comes before the timed event. agenda::timed()
        // does the opposite and puts such tasks last, so the two orders cannot share one
        // comparison.
        QVERIFY(items[0].task);
    }

    // A day cell says its day and how much is on it, events and tasks apart.
    void spokenCell_data() {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QString>("spoken");
        // "no events" stands for an empty cell only. With tasks alone, the part about events is
        // left out, as in "2 tasks".
        QTest::newRow("empty") << 0 << 0 << u"Tuesday, January 14, no events"_s;
        QTest::newRow("one event") << 1 << 0 << u"Tuesday, January 14, 1 event"_s;
        QTest::newRow("events and a task") << 3 << 1 << u"Tuesday, January 14, 3 events, 1 task"_s;
        QTest::newRow("tasks only") << 0 << 2 << u"Tuesday, January 14, 2 tasks"_s;
    }
    void spokenCell() {
        QFETCH(int, events);
        QFETCH(int, tasks);
        QList<CalendarEvent> dayEvents;
        for (int i = 0; i < events; ++i) dayEvents << makeEvent(u"e%1"_s.arg(i), at(2025, 1, 14, 9 + i));
        QList<TaskItem> dayTasks;
        for (int i = 0; i < tasks; ++i) dayTasks << task(u"t%1"_s.arg(i), at(2025, 1, 14, 15 + i));
        QTEST(month::spokenCell(u"Tuesday, January 14"_s, month::cellItems(dayEvents, dayTasks)), "spoken");
    }

    void cut_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("overflow");
        QTest::addColumn<QString>("count");  // the popover's count
        QTest::newRow("empty") << 0 << 0 << 0 << "0 items";
        QTest::newRow("one") << 1 << 1 << 0 << "1 item";
        QTest::newRow("four fit") << 4 << 4 << 0 << "4 items";
        // Four rows are the limit, and the overflow button takes one of them. Five items therefore
        // show three and hide two, and the button never stands for a single item.
        QTest::newRow("five: three and +2") << 5 << 3 << 2 << "5 items";
        QTest::newRow("seven: three and +4") << 7 << 3 << 4 << "7 items";
    }
    void cut() {
        QFETCH(int, total);
        QFETCH(int, shown);
        QFETCH(int, overflow);
        QCOMPARE(month::cut(total), (month::Cut{shown, overflow}));
        QTEST(month::itemCount(total), "count");
    }

    // A short cell (a short window) shows what its room holds, the button
    // taking a row, so nothing runs into the week below.
    void cutInAShortCell_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("overflow");
        QTest::newRow("tall: four fit") << 130.0 << 4 << 4 << 0;
        QTest::newRow("tall: three and +2") << 130.0 << 5 << 3 << 2;
        QTest::newRow("room for two: both") << 87.0 << 2 << 2 << 0;
        QTest::newRow("room for two: one and +2") << 87.0 << 3 << 1 << 2;
        // With room for r rows, all items are shown if there are at most r; otherwise r - 1 are
        // shown and the button counts the rest. Here r is 3, so five items give two shown and 5 -
        // 2 = 3 hidden.
        QTest::newRow("room for three: two and +3") << 100.0 << 5 << 2 << 3;
        QTest::newRow("room for one: the button only") << 55.0 << 3 << 0 << 3;
        QTest::newRow("room for one: one item") << 55.0 << 1 << 1 << 0;
        // The room is never taken as less than one row. With none, the two items would have no
        // button to open them from.
        QTest::newRow("no room still shows a row") << 10.0 << 2 << 0 << 2;
    }
    void cutInAShortCell() {
        QFETCH(double, height);
        QFETCH(int, total);
        QFETCH(int, shown);
        QFETCH(int, overflow);
        QCOMPARE(month::cut(total, month::rowsFitting(height)), (month::Cut{shown, overflow}));
    }

    void dayLabel_data() {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("label");
        // The month's name marks where a new month begins in a grid that also holds days of its
        // neighbours.
        QTest::newRow("the first of a month") << at(2025, 3, 1) << "Mar 1";
        QTest::newRow("any other day") << at(2025, 3, 9) << "9";
        QTest::newRow("two digits") << at(2025, 3, 31) << "31";
    }
    void dayLabel() {
        QFETCH(QDateTime, day);
        QFETCH(QString, label);
        QCOMPARE(month::dayLabel(day, Calendar(kZone, Qt::Sunday), QLocale(u"en_US"_s)), label);
    }

    void dropTime_data() {
        QTest::addColumn<QDateTime>("cell");
        QTest::addColumn<std::optional<QDateTime>>("scheduled");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("unscheduled lands at nine")
            << at(2025, 1, 16) << std::optional<QDateTime>() << at(2025, 1, 16, 9);
        QTest::newRow("keeps its time of day, seconds dropped")
            << at(2025, 1, 16) << std::optional(at(2025, 1, 14, 14, 30, 45)) << at(2025, 1, 16, 14, 30);
        // 14:30 on 7 March is 19:30 UTC, and 14:30 on the 10th is 18:30 UTC. Adding three times 24
        // hours would give 15:30, so the time of day is set on the new date instead.
        QTest::newRow("across the spring change keeps the wall clock")
            << at(2025, 3, 10) << std::optional(at(2025, 3, 7, 14, 30)) << at(2025, 3, 10, 14, 30);
        // New York goes from 02:00 straight to 03:00 on this day, so 02:30 does not exist. The
        // result is 07:00 UTC, which is 03:00 there, not 03:30.
        QTest::newRow("a skipped time becomes the next existing one")
            << at(2025, 3, 9) << std::optional(at(2025, 3, 7, 2, 30))
            << QDateTime(QDate(2025, 3, 9), QTime(7, 0), QTimeZone::utc());
        // 01:30 comes twice on this day, first at 05:30 UTC in summer time and then at 06:30 UTC.
        // The earlier one is expected.
        QTest::newRow("a repeated hour takes its first occurrence")
            << at(2025, 11, 2) << std::optional(at(2025, 11, 1, 1, 30))
            << QDateTime(QDate(2025, 11, 2), QTime(5, 30), QTimeZone::utc());
    }
    void dropTime() {
        QFETCH(QDateTime, cell);
        QFETCH(std::optional<QDateTime>, scheduled);
        QFETCH(QDateTime, expected);
        QCOMPARE(month::dropTime(cell, scheduled, Calendar(kZone, Qt::Sunday)).toMSecsSinceEpoch(),
                 expected.toMSecsSinceEpoch());
    }

    void popoverPlacement_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("pageTop");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<bool>("below");
        QTest::addColumn<double>("height");
        // A button 18 pt tall in a page that ends 880 pt down the window, 6 pt
        // apart, 8 pt from the page's edges.
        QTest::newRow("room below") << 100.0 << 0.0 << 400.0 << true << 400.0;
        // The room below is 872 - (top + 18 + 6). At 448 that is exactly 400, and at 449 it is
        // 399, so the popover goes above, where 449 - 6 - 8 = 435 is enough.
        QTest::newRow("just fits below") << 448.0 << 0.0 << 400.0 << true << 400.0;
        QTest::newRow("one point short below: above") << 449.0 << 0.0 << 400.0 << false << 400.0;
        // Below there are 872 - 479 = 393 points, above 455 - 6 - 8 = 441. Neither holds 470, so
        // the larger side is taken and the height is cut to 441.
        QTest::newRow("fits nowhere: the roomier side, cut") << 455.0 << 0.0 << 470.0 << false << 441.0;
        QTest::newRow("fits nowhere, more room below") << 300.0 << 0.0 << 700.0 << true << 548.0;
        // The page starts under a 120 pt toolbar: the popover never covers it.
        QTest::newRow("above, under the toolbar") << 600.0 << 120.0 << 400.0 << false << 400.0;
        QTest::newRow("above just fits under the toolbar") << 534.0 << 120.0 << 400.0 << false << 400.0;
        // The toolbar leaves 455 - 6 - 128 = 321 points above, less than the 393 below. The room
        // above has to be measured from the page's top, not the window's.
        QTest::newRow("above would reach the toolbar: below, cut") << 455.0 << 120.0 << 400.0 << true << 393.0;
        QTest::newRow("fits nowhere, more room above: cut at the toolbar") << 790.0 << 120.0 << 800.0 << false << 656.0;
    }
    void popoverPlacement() {
        QFETCH(double, top);
        QFETCH(double, pageTop);
        QFETCH(double, wanted);
        QFETCH(bool, below);
        QFETCH(double, height);
        // Both rectangles are left, top, right, bottom; then come the width and the wanted height.
        // The height returned may be smaller, so a caller has to use that one.
        const popover::Placement p = popover::place({500, top, 600, top + 18}, {0, pageTop, 1400, 880}, 340, wanted);
        QCOMPARE(p.below, below);
        QCOMPARE(p.height, height);
        // Whatever the side, the popover lies inside the page, clear of the button.
        const double y = below ? top + 18 + 6 : top - 6 - height;
        // The position is worked out again from the side and the height alone, so a row with a
        // wrong expected height would fail here too.
        QVERIFY2(y >= pageTop + 8 && y + height <= 880 - 8, qPrintable(QString::number(y)));
    }

    void popoverAcross_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("pageLeft");
        QTest::addColumn<double>("pageRight");
        QTest::addColumn<double>("x");
        // A popover 340 pt wide, 8 pt from the page's edges.
        QTest::newRow("centred on the button") << 500.0 << 660.0 << 240.0 << 1400.0 << 410.0;
        // Centred on the button, the left edge would be 328 - 170 = 158. The limits are 256 + 8 =
        // 264 on the left and 1400 - 8 - 340 = 1052 on the right, so x becomes 264.
        QTest::newRow("first column: pushed right, off the sidebar") << 256.0 << 400.0 << 256.0 << 1400.0 << 264.0;
        QTest::newRow("last column: pushed left") << 1250.0 << 1390.0 << 256.0 << 1400.0 << 1052.0;
        // The right limit is 300 - 8 - 340 = -48, which lies left of the left limit of 18. The
        // left limit has to be applied last, or the popover would start outside the page.
        QTest::newRow("page narrower than the popover: leading edge") << 20.0 << 120.0 << 10.0 << 300.0 << 18.0;
    }
    void popoverAcross() {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, pageLeft);
        QFETCH(double, pageRight);
        QTEST(popover::place({left, 400, right, 418}, {pageLeft, 100, pageRight, 880}, 340, 200).x, "x");
    }

    // A popover 300 by 200 pt beside a block 40 pt high in a window 1400 by
    // 900 pt, 8 pt apart and 8 pt inside the window's edges.
    void popoverBeside_data() {
        using Side = popover::Beside::Side;
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("side");
        // Test data must have exactly the type of its column. The double parameters turn a plain
        // 400 into 400.0, which streaming the literal directly would not do.
        const auto row = [](const char* name, double left, double right, double top, double height, double x, double y,
                            Side side) {
            QTest::newRow(name) << left << right << top << height << x << y << int(side);
        };
        row("after the block, level with it", 400, 560, 300, 200, 568, 300, Side::trailing);
        row("near the bottom: moved up inside", 400, 560, 850, 200, 568, 692, Side::trailing);
        row("foot just fits", 400, 560, 692, 200, 568, 692, Side::trailing);
        // 1084 + 8 + 300 = 1392, exactly 8 points inside the window's right edge. In the next row
        // the same sum is 1698, so the popover goes to the left, at 1200 - 8 - 300 = 892.
        row("trailing just fits", 900, 1084, 300, 200, 1092, 300, Side::trailing);
        row("last column: before the block", 1200, 1390, 300, 200, 892, 300, Side::leading);
        row("above the window: moved down", 400, 560, -40, 200, 568, 8, Side::trailing);
        // The lowest allowed top is 900 - 8 - 1000 = -108. The upper limit of 8 wins, so the
        // popover's beginning stays visible and its foot runs out of the window.
        row("taller than the window: its top stays in", 400, 560, 500, 1000, 568, 8, Side::trailing);
        row("a block as wide as the window: under it", 100, 1300, 100, 200, 550, 148, Side::below);
        // Neither side of the block has room, and under it the popover would start at 908. It goes
        // over the block at 860 - 8 - 200 = 652, centred on it at 700 - 150 = 550.
        row("a wide block near the bottom: over it", 100, 1300, 860, 200, 550, 652, Side::above);
    }
    void popoverBeside() {
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        QFETCH(double, height);
        const popover::Beside b = popover::beside({left, top, right, top + 40}, {0, 0, 1400, 900}, 300, height);
        QTEST(b.x, "x");
        QTEST(b.y, "y");
        QTEST(int(b.side), "side");
    }

    // ---- swipe scrolling ----

    void axisAndColumns_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("precise");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<double>("columns");  // NaN: nothing scrolls
        const double none = qQNaN();
        // 7 columns in 1200 − 80 points: 160 points a column.
        QTest::newRow("fingers left by 16: a tenth of a column forward") << -16.0 << 0.0 << true << true << 0.1;
        // A step from a wheel is not in points, so it is multiplied by 12 first: 12 / 160 = 0.075
        // of a column.
        QTest::newRow("a wheel step left: 12 points") << -1.0 << 0.0 << false << true << 0.075;
        QTest::newRow("fingers right scroll back") << 32.0 << 0.0 << true << true << -0.2;
        // A ratio of exactly 1.5 is still vertical, while 30 to 19, about 1.58, is horizontal. The
        // sideways movement has to be clearly larger before it is taken from vertical scrolling.
        QTest::newRow("diagonal 30/20 is vertical") << 30.0 << 20.0 << true << false << none;
        QTest::newRow("diagonal 30/19 is horizontal") << 30.0 << 19.0 << true << true << -30.0 / 160;
        QTest::newRow("no movement decides nothing") << 0.0 << 0.0 << true << false << none;
    }
    void axisAndColumns() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, precise);
        QFETCH(bool, consumed);
        QFETCH(double, columns);
        swipe::Tracker tracker;
        const swipe::Result r =
            tracker.handle({dx, dy, swipe::Phase::began, swipe::Phase::none, precise, true}, 1200, 80, 7);
        QCOMPARE(r.consumed, consumed);
        // NaN equals nothing, itself included, so the presence of a value is compared first. The
        // value follows with a tolerance because -30 / 160 and the like come from floating-point
        // arithmetic.
        QCOMPARE(r.columns.has_value(), !qIsNaN(columns));
        if (r.columns) QVERIFY(qAbs(*r.columns - columns) < 1e-9);
    }

    void gestureKeepsItsAxisThroughMomentum() {
        using swipe::Phase;
        swipe::Tracker t;
        QVERIFY(t.handle({-20, 2, Phase::began, Phase::none}, 1200, 80, 7).consumed);
        // A later, more vertical event of the same gesture still scrolls sideways.
        QVERIFY(t.handle({-2, 20, Phase::changed, Phase::none}, 1200, 80, 7).consumed);
        QVERIFY(t.handle({-8, 0, Phase::none, Phase::changed}, 1200, 80, 7).columns.has_value());
        // The end of the momentum is still consumed, and only then is the axis cleared. Clearing
        // it first would let the last event of the gesture through to whatever lies behind.
        QVERIFY(t.handle({0, 0, Phase::none, Phase::ended}, 1200, 80, 7).consumed);
        QCOMPARE(t.axis(), std::nullopt);
        // Momentum of a gesture that was not taken passes through.
        QVERIFY(!t.handle({-8, 0, Phase::none, Phase::changed}, 1200, 80, 7).consumed);
    }

    void verticalGesturePassesThrough() {
        using swipe::Phase;
        swipe::Tracker t;
        QVERIFY(!t.handle({0, 30, Phase::began, Phase::none}, 1200, 80, 7).consumed);
        // Taken alone, this event would be horizontal. The first one settled the gesture as
        // vertical, and that holds until it ends.
        QVERIFY(!t.handle({-40, 1, Phase::changed, Phase::none}, 1200, 80, 7).consumed);
    }

    void outsideTheAreaIsNotTaken() {
        using swipe::Phase;
        swipe::Tracker t;
        // An event outside the area leaves the axis undecided instead of settling it as vertical.
        // That is why the gesture can still be taken when it moves inside.
        QVERIFY(!t.handle({-40, 0, Phase::began, Phase::none, true, false}, 1200, 80, 7).consumed);
        QCOMPARE(t.axis(), std::nullopt);
        // Tested again at the next event's place.
        QVERIFY(t.handle({-40, 0, Phase::changed, Phase::none, true, true}, 1200, 80, 7).consumed);
    }

    void noRoomConsumesWithoutScrolling() {
        swipe::Tracker t;
        // The gutter takes the whole width of 80, so a column would be 0 points wide and the
        // division has no usable result. The gesture is still consumed, but no fraction is
        // returned.
        const swipe::Result r = t.handle({-40, 0, swipe::Phase::began, swipe::Phase::none}, 80, 80, 7);
        QVERIFY(r.consumed);
        QVERIFY(!r.columns);
    }

    void qtEventsWithoutPhasesAreGroupedByTime() {
        // The sixth argument is a time in milliseconds. A gap of 40 continues the gesture and one
        // of 260 starts a new one, so the limit lies between them. The same small movement, -1 by
        // 10, is consumed in the first case and not in the second.
        swipe::Tracker t;
        // A touchpad on X11: no phases. The first event decides horizontal...
        QVERIFY(t.handleQt(Qt::NoScrollPhase, -20, 0, true, true, 1000, 1200, 80, 7).consumed);
        // ...and a vertical wobble 40 ms later belongs to the same gesture.
        QVERIFY(t.handleQt(Qt::NoScrollPhase, -1, 10, true, true, 1040, 1200, 80, 7).consumed);
        // After a pause a new gesture decides afresh.
        QVERIFY(!t.handleQt(Qt::NoScrollPhase, -1, 10, true, true, 1300, 1200, 80, 7).consumed);
        // A mouse wheel decides on every event.
        QVERIFY(t.handleQt(Qt::NoScrollPhase, -1, 0, false, true, 1310, 1200, 80, 7).consumed);
        // This comes 10 ms after a horizontal wheel step and is still judged by itself. Grouping
        // by time applies to precise devices only.
        QVERIFY(!t.handleQt(Qt::NoScrollPhase, 0, -1, false, true, 1320, 1200, 80, 7).consumed);
    }

    void pageMeasures_data() {
        QTest::addColumn<double>("panelCover");
        QTest::addColumn<CalendarMode>("mode");
        QTest::addColumn<bool>("hideWeekends");
        QTest::addColumn<double>("headerCover");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("gutter");
        QTest::newRow("no side panel") << 0.0 << CalendarMode::week << false << 0.0 << 7 << 80.0;
        QTest::newRow("a cover up to 16 pt is the padding's") << 16.0 << CalendarMode::week << true << 0.0 << 5 << 80.0;
        // The page's padding absorbs the first 16 points of the panel, so 300 - 16 = 284 are left
        // to cover the header. The gutter of a day page is 80 + 284 = 364.
        QTest::newRow("a 300-pt panel") << 300.0 << CalendarMode::day << false << 284.0 << 1 << 364.0;
        // A month page scrolls as a single column even with weekends hidden, and its gutter stays
        // at 32, whatever the header's cover.
        QTest::newRow("month pages ignore the cover") << 300.0 << CalendarMode::month << true << 284.0 << 1 << 32.0;
    }
    void pageMeasures() {
        QFETCH(double, panelCover);
        QFETCH(CalendarMode, mode);
        QFETCH(bool, hideWeekends);
        QFETCH(double, headerCover);
        QFETCH(int, columns);
        QFETCH(double, gutter);
        QCOMPARE(swipe::headerCover(panelCover), headerCover);
        QCOMPARE(swipe::fluidColumns(mode, hideWeekends), columns);
        QCOMPARE(swipe::gutter(mode, headerCover), gutter);
    }

    void qtMomentumEndsWithAPlainEnd() {
        swipe::Tracker t;
        QVERIFY(t.handleQt(Qt::ScrollBegin, -20, 0, true, true, 0, 1200, 80, 7).consumed);
        QVERIFY(t.handleQt(Qt::ScrollUpdate, -20, 0, true, true, 10, 1200, 80, 7).consumed);
        // Lifting the fingers and the end of the momentum both arrive as ScrollEnd. The first one
        // must not clear the axis, or the momentum event after it would not be consumed. The
        // ScrollEnd that follows the momentum clears it.
        QVERIFY(t.handleQt(Qt::ScrollEnd, 0, 0, true, true, 20, 1200, 80, 7).consumed);
        QVERIFY(t.handleQt(Qt::ScrollMomentum, -10, 0, true, true, 30, 1200, 80, 7).consumed);
        QVERIFY(t.handleQt(Qt::ScrollEnd, 0, 0, true, true, 40, 1200, 80, 7).consumed);
        QCOMPARE(t.axis(), std::nullopt);
    }
};

// The rules need no window or screen, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestCalendarLayoutRules)
}  // namespace tst_CalendarLayoutRules
#include "tst_CalendarLayoutRules.moc"

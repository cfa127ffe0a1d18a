// The next free slot for a task: working hours, the quarter-hour grid, what
// counts as busy, days that are skipped and the answer when nothing is free;
// and the index of tasks by day behind it.

#include "WritesWorld.h"

#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Tasks/TaskStore.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_NextFreeSlot {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

// Monday 6 January 2025 (UTC) at a wall time.
QDateTime monday(const char* time) {
    // The text must carry seconds: "09:00" would not match the format, and QDateTime turns an
    // invalid time on a valid date into midnight, so a typing slip would move a row without an
    // error.
    return QDateTime(QDate(2025, 1, 6), QTime::fromString(QString::fromLatin1(time), u"hh:mm:ss"_s), Qt::UTC);
}
// Days count from that Monday: 1 is Tuesday, 5 is Saturday, 7 is the Monday after.
QDateTime on(int day, const char* time) { return monday(time).addDays(day); }

// The event's key is the calendar key, a bar and the id. Two events on one calendar need ids of
// their own, because the default gives both the same key.
CalendarEvent busy(const QString& calendarKey, const QDateTime& start, const QDateTime& end,
                   const QString& id = u"b"_s) {
    return readmodel::event(calendarKey + u'|' + id, u"Busy"_s, start, end);
}

TaskItem planned(const QDateTime& start, int minutes, const QString& title = u"Task"_s) {
    TaskItem t = TaskItem::created(kNow.addDays(-1));
    t.title = title;
    t.scheduledStart = start;
    t.durationMinutes = minutes;
    return t;
}

// A fixed id, so that a data row can give it to a task and nextFreeSlot() can pass the same one as
// the task to leave out.
const QUuid kIgnored = QUuid::fromString(u"22222222-2222-2222-2222-222222222222"_s);

}  // namespace

// Every test gets a fresh world under UTC. Qt Test runs a _data function before init(), when no
// zone is set yet, so the rows are written in UTC or with an explicit offset and do not depend on
// the machine's zone.
class TestNextFreeSlot : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Declared after the zone, so it is also destroyed before it. Empty outside a test: w() and
    // tasks() may be called only between init() and cleanup().
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }
    TaskStore& tasks() { return *w().store->taskStorePart(); }

private slots:
    // The zone comes first, so the world is already built under UTC.
    void init() {
        m_zone.emplace("UTC");
        m_world = std::make_unique<World>();
    }
    // The reverse of init(): the world is gone before its zone scope ends.
    void cleanup() {
        m_world.reset();
        m_zone.reset();
    }

    // "now" is the clock and "day" the day asked for; both matter, since a search for today may
    // not start before now. "workStart" counts minutes from midnight: 540 is 9:00 and 545 is 9:05.
    void nextFreeSlot_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<int>("workStart");
        QTest::addColumn<QDateTime>("expected");

        const QList<CalendarEvent> none;
        const QList<TaskItem> noTasks;
        const QDateTime nine = monday("09:00:00");
        const QDateTime tue = on(1, "00:00:00");
        // Exactly a quarter of an hour is free, from 10:00 to 10:15, and then nothing until 11:00.
        // The four length rows below all search this Tuesday, so the result alone tells which
        // length was really looked for.
        const QList<CalendarEvent> gapOf15{busy(kPrimary, on(1, "09:00:00"), on(1, "10:00:00"), u"a"_s),
                                           busy(kPrimary, on(1, "10:15:00"), on(1, "11:00:00"), u"c"_s)};

        QTest::newRow("an empty day starts at work") << nine << nine << 30 << none << noTasks << 540 << nine;
        // 10:07 is 67 minutes after the start of work; the next multiple of 15 is 75, which is
        // 10:15.
        QTest::newRow("today from the next quarter hour")
            << monday("10:07:00") << nine << 30 << none << noTasks << 540 << monday("10:15:00");
        // The clock is cut to the minute before it is rounded up: 10:00:59 counts as 10:00,
        // already on the grid, and not as 10:15. The slot may so begin up to 59 seconds before
        // now.
        QTest::newRow("seconds do not count")
            << monday("10:00:59") << nine << 30 << none << noTasks << 540 << monday("10:00:00");
        QTest::newRow("after hours: the next working day")
            << monday("18:05:00") << nine << 30 << none << noTasks << 540 << on(1, "09:00:00");
        // A busy span does not include its end: a meeting until 10:00 leaves 10:00 itself free.
        QTest::newRow("touching a meeting is free")
            << nine << nine << 30 << QList<CalendarEvent>{busy(kPrimary, nine, monday("10:00:00"))} << noTasks << 540
            << monday("10:00:00");
        QTest::newRow("0 minutes looks for 15") << nine << tue << 0 << gapOf15 << noTasks << 540 << on(1, "10:00:00");
        QTest::newRow("10 minutes looks for 15") << nine << tue << 10 << gapOf15 << noTasks << 540 << on(1, "10:00:00");
        QTest::newRow("15 minutes fits 15") << nine << tue << 15 << gapOf15 << noTasks << 540 << on(1, "10:00:00");
        // From 10:00, 16 minutes would run to 10:16, into the meeting at 10:15, so the search goes
        // on to 11:00.
        QTest::newRow("16 minutes does not") << nine << tue << 16 << gapOf15 << noTasks << 540 << on(1, "11:00:00");
        QTest::newRow("a planned task is busy")
            << nine << nine << 30 << none << QList<TaskItem>{planned(nine, 60)} << 540 << monday("10:00:00");

        // Each item from here on covers 9:00 and differs from a busy one in a single property. If
        // it counted, the answer would be later than 9:00.
        CalendarEvent declined = busy(kPrimary, nine, monday("12:00:00"));
        declined.myResponse = u"declined"_s;
        CalendarEvent cancelled = busy(kPrimary, nine, monday("12:00:00"));
        cancelled.status = u"cancelled"_s;
        CalendarEvent allDay = busy(kPrimary, monday("00:00:00"), on(1, "00:00:00"));
        allDay.isAllDay = true;
        TaskItem done = planned(nine, 60);
        done.isCompleted = true;
        // Carries the id the test passes to nextFreeSlot(), as a task does that is being moved and
        // must not block its own place.
        TaskItem ignored = planned(nine, 60);
        ignored.id = kIgnored;
        TaskItem trashed = planned(nine, 60);
        trashed.deletedAt = kNow;
        QTest::newRow("a declined meeting is free")
            << nine << nine << 30 << QList<CalendarEvent>{declined} << noTasks << 540 << nine;
        QTest::newRow("a cancelled event is free")
            << nine << nine << 30 << QList<CalendarEvent>{cancelled} << noTasks << 540 << nine;
        QTest::newRow("an all-day event is free")
            << nine << nine << 30 << QList<CalendarEvent>{allDay} << noTasks << 540 << nine;
        QTest::newRow("a calendar Ann only reads is free")
            << nine << nine << 30 << QList<CalendarEvent>{busy(kShared, nine, monday("12:00:00"))} << noTasks << 540
            << nine;
        QTest::newRow("a completed task is free") << nine << nine << 30 << none << QList<TaskItem>{done} << 540 << nine;
        QTest::newRow("the task being placed is free")
            << nine << nine << 30 << none << QList<TaskItem>{ignored} << 540 << nine;
        QTest::newRow("a trashed task is free")
            << nine << nine << 30 << none << QList<TaskItem>{trashed} << 540 << nine;

        // Working days limit only the days the search moves on to; the day asked for is searched
        // even when it is a Saturday.
        const QDateTime saturday = on(5, "00:00:00");
        QTest::newRow("a Saturday asked for is searched")
            << nine << saturday << 30 << none << noTasks << 540 << on(5, "09:00:00");
        // Sunday is free here but skipped, as it is no working day: the answer is day 7, not day
        // 6.
        QTest::newRow("a full Saturday jumps to Monday")
            << nine << saturday << 30 << QList<CalendarEvent>{busy(kPrimary, on(5, "08:00:00"), on(5, "19:00:00"))}
            << noTasks << 540 << on(7, "09:00:00");
        // The event covers 30 days, longer than the search looks. The fallback is now on the grid,
        // 18:05 raised to 18:15, and it is returned although that time is busy too.
        QTest::newRow("nothing free in 15 days: today's start, after the hour if need be")
            << monday("18:05:00") << nine << 30
            << QList<CalendarEvent>{busy(kPrimary, monday("00:00:00"), on(30, "00:00:00"))} << noTasks << 540
            << monday("18:15:00");
        // Steps are counted from 9:05, so they fall on 9:05, 9:20 and 9:35. The meeting ends at
        // 9:20, which is a step; a grid on the clock's quarters would give 9:30.
        QTest::newRow("the grid follows the working start")
            << nine << tue << 15 << QList<CalendarEvent>{busy(kPrimary, on(1, "09:05:00"), on(1, "09:20:00"))}
            << noTasks << 545 << on(1, "09:20:00");
    }
    void nextFreeSlot() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, day);
        QFETCH(int, minutes);
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QList<TaskItem>, tasks);
        QFETCH(int, workStart);
        QFETCH(QDateTime, expected);

        w().store->setNow(now);
        // Only the start of work is changed; the working days and the end of work stay as the
        // world set them.
        AppSettings s = w().store->settings();
        s.workStartMinutes = workStart;
        w().store->setSettings(s);
        w().store->setEvents(events);
        w().store->setTasks(tasks);
        // The fetched list named tasks hides the method, hence this->. The ignored id is passed in
        // every row and matters only where a task carries it.
        QCOMPARE(this->tasks().nextFreeSlot(day, minutes, kIgnored).toUTC(), expected);
    }

    // The night the clocks go back in Los Angeles (1 November 2026), with work
    // from 1:00: from the second 1:20 the next slot is the second 1:30, not
    // the first, which lies an hour before now; a task at the second 1:30 is
    // busy then and not at the first.
    void theSecondPassOfARepeatedHour_data() {
        // The offset tells the two passes apart: the first 1:30 is at -07:00, or 08:30 UTC, the
        // second at -08:00, or 09:30 UTC. A bare wall time could mean either.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime secondHalfPast = readmodel::at("2026-11-01T01:30:00-08:00");
        QTest::newRow("from the second 1:20")
            << readmodel::at("2026-11-01T01:20:00-08:00") << QList<TaskItem>{} << secondHalfPast;
        QTest::newRow("from the first 1:20") << readmodel::at("2026-11-01T01:20:00-07:00") << QList<TaskItem>{}
                                             << readmodel::at("2026-11-01T01:30:00-07:00");
        QTest::newRow("a task at the second 1:30 is busy")
            << readmodel::at("2026-11-01T01:20:00-08:00") << QList<TaskItem>{planned(secondHalfPast, 30)}
            << readmodel::at("2026-11-01T02:00:00-08:00");
        // That task runs from 08:30 to 09:00 UTC and is over by now, 09:20 UTC. Compared by wall
        // time it would wrongly block the second 1:30.
        QTest::newRow("a task at the first 1:30 is not busy at the second")
            << readmodel::at("2026-11-01T01:20:00-08:00")
            << QList<TaskItem>{planned(readmodel::at("2026-11-01T01:30:00-07:00"), 30)} << secondHalfPast;
    }
    void theSecondPassOfARepeatedHour() {
        QFETCH(QDateTime, now);
        QFETCH(QList<TaskItem>, tasks);
        // Replaces the UTC scope from init(): emplace() destroys the old scope before it makes the
        // new one.
        m_zone.emplace("America/Los_Angeles");
        w().store->setNow(now);
        AppSettings s = w().store->settings();
        s.workStartMinutes = 60;
        w().store->setSettings(s);
        w().store->setTasks(tasks);
        QTEST(this->tasks().nextFreeSlot(now, 30, std::nullopt).toUTC(), "expected");
    }

    // The same full Saturday as in the data row above, but with an empty set of working days the
    // search stops at Sunday, day 6, instead of going on to Monday.
    void everyDayCountsWhenNoWorkDaysAreSet() {
        AppSettings s = w().store->settings();
        s.workDays.clear();
        w().store->setSettings(s);
        w().store->setEvents({busy(kPrimary, on(5, "08:00:00"), on(5, "19:00:00"))});
        QCOMPARE(tasks().nextFreeSlot(on(5, "00:00:00"), 30, std::nullopt).toUTC(), on(6, "09:00:00"));
    }

    // ---- the scheduling prompt ------------------------------------------------------------------

    void promptOpensAtTheNextFreeSlot() {
        Selection& selection = w().selection();
        CalendarNavigation& navigation = *w().store->navigationPart();
        // Starts in the month view, so that the change to the week view can be seen.
        navigation.setMode(CalendarMode::month);
        TaskItem t = TaskItem::created(kNow);
        t.title = u"Plan"_s;
        t.durationMinutes = 45;
        w().store->setTasks({t});
        // Monday is full: the slot is on Tuesday.
        w().store->setEvents({busy(kPrimary, monday("08:00:00"), monday("19:00:00"))});
        // The default id of busy() makes this the key of the event just stored. It is selected,
        // with the inspector open, to show that the prompt clears both.
        selection.setSelectedEventID(kPrimary + u"|b"_s);
        selection.setShowInspector(true);

        selection.promptToSchedule(t);
        QCOMPARE(navigation.calendarMode(), CalendarMode::week);
        QCOMPARE(navigation.selectedDate().toUTC(), on(1, "00:00:00"));
        QCOMPARE(selection.selectedTaskID(), std::optional(t.id));
        QVERIFY(!selection.selectedEventID());
        QVERIFY(!selection.showInspector());
        // In order: the day, the start, the length in minutes, the task and a flag that is off
        // here. The length is the task's own 45.
        const SlotPrompt expected{on(1, "00:00:00"), on(1, "09:00:00"), 45, t.id, false};
        QCOMPARE(selection.slotPrompt(), std::optional(expected));
        QCOMPARE(selection.revealDate(), std::optional(on(1, "09:00:00")));

        // The prompt's length is not applied: the task keeps its own.
        SlotPrompt moved = *selection.slotPrompt();
        moved.start = on(1, "14:00:00");
        moved.duration = 90;
        selection.setSlotPrompt(moved);
        // Confirming takes the prompt as last set, so the task lands at 14:00 and not at the 9:00
        // first proposed.
        QVERIFY(selection.confirmPromptSchedule());
        QVERIFY(!selection.slotPrompt());
        QCOMPARE(tasks().task(t.id)->scheduledStart, std::optional(on(1, "14:00:00")));
        QCOMPARE(tasks().task(t.id)->durationMinutes, 45);
        QVERIFY(selection.selectionOnCalendar());
    }

    // A prompt whose task is unknown and one that names no task both fail the same way: false is
    // returned and the prompt stays as it was.
    void confirmingWithoutItsTaskKeepsThePrompt() {
        Selection& selection = w().selection();
        const SlotPrompt orphan{monday("00:00:00"), monday("10:00:00"), 30, QUuid::createUuid(), false};
        selection.setSlotPrompt(orphan);
        QVERIFY(!selection.confirmPromptSchedule());
        QCOMPARE(selection.slotPrompt(), std::optional(orphan));
        const SlotPrompt noTask{monday("00:00:00"), monday("10:00:00"), 30, std::nullopt, false};
        selection.setSlotPrompt(noTask);
        QVERIFY(!selection.confirmPromptSchedule());
        QCOMPARE(selection.slotPrompt(), std::optional(noTask));
    }

    // Trashed tasks and those without a start are left out, but a completed one stays in its day,
    // though nextFreeSlot() treats it as free time.
    void scheduledTasksByDay() {
        TaskItem a = planned(monday("11:00:00"), 30, u"A"_s);
        TaskItem b = planned(on(1, "11:00:00"), 30, u"B"_s);
        TaskItem c = planned(monday("15:00:00"), 30, u"C"_s);
        c.isCompleted = true;
        TaskItem gone = planned(monday("16:00:00"), 30, u"Gone"_s);
        gone.deletedAt = kNow;
        w().store->setTasks({a, b, c, gone, TaskItem::created(kNow)});
        // Only the date of the argument counts: 23:00 finds the tasks at 11:00 and 15:00. The
        // extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(readmodel::titles(tasks().scheduledTasks(monday("23:00:00"))), (QStringList{u"A"_s, u"C"_s}));
        QCOMPARE(readmodel::titles(tasks().scheduledTasks(on(1, "00:00:00"))), QStringList{u"B"_s});
        QVERIFY(tasks().scheduledTasks(on(2, "00:00:00")).isEmpty());
        // Rebuilt after a change.
        b.scheduledStart = monday("08:00:00");
        // B moves from Tuesday to Monday at 8:00, yet comes after A at 11:00: the list is not
        // ordered by start.
        tasks().update(b);
        QCOMPARE(readmodel::titles(tasks().scheduledTasks(monday("12:00:00"))), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    }
};

QTEST_GUILESS_MAIN(TestNextFreeSlot)
}  // namespace tst_NextFreeSlot
#include "tst_NextFreeSlot.moc"

/*
 * Checks how points on a day column turn into quarter-hour times, and how presses on cards and on
 * their bottom edges are told apart from drags. Clicks, sweeps and resizes go through a
 * DayColumnGestures, while CardPress and EdgeStretch are fed coordinates directly. Sweeps and
 * resizes keep state between calls: updates build a pending gesture, and a commit hands back its
 * result and clears it. The helpers at the top fix one UTC day and one scale, so expected values
 * can be worked out by hand. Several tests read their rows from a matching _data function.
 */
#include "Views/Calendar/CalendarView/Grid/DayColumnGestures.h"

#include <QTest>

namespace tst_DayColumnGestures {
using namespace Qt::Literals::StringLiterals;

namespace {

const Calendar kUtc(QTimeZone("UTC"), Qt::Monday);
// Midnight of the same date that at() builds on; the two dates have to change together, or events
// would fall outside the column under test.
const QDateTime kDay(QDate(2025, 1, 14), QTime(0, 0), Qt::UTC);
// Points per hour, so a quarter hour is 14 points and one point is about 1.07 minutes. The raw y
// values in the rows depend on it: 504 is exactly 09:00, and 503 is still inside the 08:45 slot.
constexpr double kHour = 56;

QDateTime at(const QString& hhmm, int dayOffset = 0) {
    // A text that does not fit HH:mm gives an invalid QTime, which QDateTime turns into midnight,
    // so a typo in a row shows up as a wrong time and not as a parse error.
    return QDateTime(QDate(2025, 1, 14).addDays(dayOffset), QTime::fromString(hhmm, u"HH:mm"_s), Qt::UTC);
}
// The trailing Z in the text is what makes the result UTC; without it Qt reads the text as local
// time.
QDateTime utcAt(const QString& iso) { return QDateTime::fromString(iso, Qt::ISODate); }
// The y of a wall time of the day.
double yOf(const QString& hhmm) {
    const QTime t = QTime::fromString(hhmm, u"HH:mm"_s);
    // Counts wall-clock minutes from midnight, so it matches the column only on a day without a
    // clock change. 10:15 is 615 minutes, which is y 574.
    return (t.hour() * 60 + t.minute()) * kHour / 60;
}

CalendarEvent makeEvent(const QString& from, const QString& to) {
    CalendarEvent e;
    // The id is the same for each event made here, so a test with two different events in one list
    // would have to set its own ids.
    e.id = u"ev"_s;
    e.accountEmail = u"ana@example.com"_s;
    e.calendarId = u"primary"_s;
    e.start = at(from);
    e.end = at(to);
    return e;
}

TaskItem makeTask(const QString& from, qint64 minutes) {
    TaskItem t;
    // A version 5 UUID is computed from its namespace and name, so repeated calls give the same id
    // and a rebuilt task still counts as the same one.
    t.id = QUuid::createUuidV5(QUuid(), u"t"_s);
    t.scheduledStart = at(from);
    t.durationMinutes = minutes;
    return t;
}

using Prompt = DayColumnGestures::PromptState;
using Action = DayColumnGestures::TapAction;

// Flattens a tap to text so that a run of answers compares as one string. closePrompt shows only
// for clearSelection; if it came with another action, the text would not reveal it.
QString describe(const DayColumnGestures::Tap& tap) {
    switch (tap.action) {
    case Action::none: return u"none"_s;
    case Action::openPrompt: return u"open %1"_s.arg(tap.minute);
    case Action::movePrompt: return u"move %1"_s.arg(tap.minute);
    case Action::clearSelection: return tap.closePrompt ? u"clear+close"_s : u"clear"_s;
    }
    return {};
}

}  // namespace

// Qt Test runs each private slot as a test and calls a slot's _data partner first. The tests build
// their own gesture objects, so no pending state passes from one row or test to the next.
class TestDayColumnGestures : public QObject {
    Q_OBJECT

private slots:
    // Clicks as "seconds@x,y"; the answers in order.
    void taps_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("prompt");  // 0 none, 1 schedule prompt, 2 create prompt, 3 create prompt with text
        QTest::addColumn<QString>("expected");
        // The clicks are 5 points and 0.3 seconds apart, so they pair. The second, at 503, is
        // minute 538.9 and opens at 525: a click takes the slot it lies in, not the nearest
        // quarter, which would be 540.
        QTest::newRow("close and quick: a double click") << u"0@10,500 0.3@14,503"_s << 0 << u"clear|open 525"_s;
        QTest::newRow("15 points apart: two single clicks") << u"0@10,503 0.3@25,503"_s << 0 << u"clear|clear"_s;
        // Same place, but 0.6 seconds apart against the limit of 0.5 that taps() passes in.
        QTest::newRow("too slow: two single clicks") << u"0@10,503 0.6@10,503"_s << 0 << u"clear|clear"_s;
        // The third click comes 0.2 seconds after the pair and is swallowed, so a triple click
        // opens just one prompt. The fourth lies at 101, minute 108.2, and opens at 105 again.
        QTest::newRow("a third click does nothing, a fourth pairs again")
            << u"0@10,100 0.3@10,100 0.5@10,100 0.7@12,101"_s << 0 << u"clear|open 105|none|open 105"_s;
        QTest::newRow("a schedule prompt moves to the click") << u"0@10,503"_s << 1 << u"move 525"_s;
        QTest::newRow("an untyped create prompt closes") << u"0@10,503"_s << 2 << u"clear+close"_s;
        QTest::newRow("a create prompt with text stays") << u"0@10,503"_s << 3 << u"clear"_s;
    }
    void taps() {
        QFETCH(QString, clicks);
        QFETCH(int, prompt);
        // Field order matters in this aggregate: a prompt is open, it is a schedule prompt, it
        // holds typed text. Column value 2 therefore gives open with both other flags false.
        const Prompt state{prompt != 0, prompt == 1, prompt == 3};
        // One object serves the whole row, because pairing needs the memory of the clicks before.
        DayColumnGestures gestures(kDay, kHour);
        QStringList answers;
        for (const QString& click : clicks.split(u' ')) {
            const auto parts = click.split(u'@');
            const auto xy = parts[1].split(u',');
            answers << describe(
                gestures.tap(QPointF(xy[0].toDouble(), xy[1].toDouble()), parts[0].toDouble(), 0.5, state));
        }
        QTEST(answers.join(u'|'), "expected");
    }

    void sweeps_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("ticks");
        // 530 is minute 567.9, and the nearest quarter is 570, hence 30 minutes from 540. The
        // moves to 510 and 520 both leave the minimum of 15 minutes, so only the last one ticks.
        QTest::newRow("down to 530: 09:00-09:30") << 504.0 << QList<double>{510, 520, 530} << 540 << 30 << 1;
        QTest::newRow("down by 7 points: 09:00-09:15") << 504.0 << QList<double>{511} << 540 << 15 << 0;
        // Upwards, the sweep ends where the anchor's slot starts: 450 is minute 482.1, giving 480
        // to 540. The first move already reaches 510 but begins the sweep without a tick, so the
        // count is 1.
        QTest::newRow("up to 450: 08:00-09:00") << 504.0 << QList<double>{480, 450} << 480 << 60 << 1;
        // 1344 is the foot of the column, minute 1440, yet the snapped minute stops at 1425. The
        // minimum length of 15 then carries the sweep to midnight.
        QTest::newRow("from the last slot down: to midnight") << 1330.0 << QList<double>{1340, 1344} << 1425 << 15 << 0;
        // Both points lie in the 09:00 slot, so the sweep has no length of its own and gets the
        // 15-minute minimum.
        QTest::newRow("up within its own slot: 15 minutes") << 510.0 << QList<double>{505} << 540 << 15 << 0;
    }
    void sweeps() {
        QFETCH(double, from);
        QFETCH(QList<double>, moves);
        DayColumnGestures gestures(kDay, kHour);
        int ticks = 0;
        bool first = true;
        for (double y : moves) {
            const auto step = gestures.updateSweep(from, y, {});
            // Only the first update of a sweep reports that it began.
            QCOMPARE(step.began, first);
            first = false;
            ticks += step.tick ? 1 : 0;
        }
        const auto commit = gestures.commitSweep();
        QVERIFY(commit);
        QTEST(commit->startMinute, "lo");
        QTEST(commit->durationMinutes, "duration");
        QTEST(ticks, "ticks");
        // The commit has used up the sweep, so a second one must return nothing; otherwise one
        // release could create two entries.
        QVERIFY(!gestures.sweep());
        QVERIFY(!gestures.commitSweep());
    }

    void noSweepOverAScheduleOrTypedPrompt() {
        DayColumnGestures gestures(kDay, kHour);
        // A refused sweep must answer with a default step and leave nothing pending, which the
        // commit below confirms.
        QCOMPARE(gestures.updateSweep(504, 600, Prompt{true, true, false}), DayColumnGestures::SweepStep{});
        QCOMPARE(gestures.updateSweep(504, 600, Prompt{true, false, true}), DayColumnGestures::SweepStep{});
        QVERIFY(!gestures.commitSweep());
        // An open create prompt without text does not block the sweep, but the step tells the
        // caller to close it.
        const auto step = gestures.updateSweep(504, 600, Prompt{true, false, false});
        QVERIFY(step.began && step.closePrompt);
    }

    void resizeEnds_data() {
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QDateTime>("end");
        // 10:55 is 5 minutes past the booked end, less than the 7.5 of half a slot, so the odd end
        // 10:50 survives and is not pulled to a quarter. At 10:58, 8 minutes past, snapping sets
        // in and gives 11:00.
        QTest::newRow("within half a slot keeps the end")
            << false << u"10:00"_s << u"10:50"_s << u"10:55"_s << at(u"10:50"_s);
        QTest::newRow("past it takes the nearest slot")
            << false << u"10:00"_s << u"10:50"_s << u"10:58"_s << at(u"11:00"_s);
        QTest::newRow("never under 15 minutes") << false << u"10:00"_s << u"10:50"_s << u"10:05"_s << at(u"10:15"_s);
        // For tasks the "to" column holds a duration in minutes, not a time. 14:50 is 5 minutes
        // from 14:45 and 10 from 15:00, so the end becomes 14:45.
        QTest::newRow("task to the nearest slot") << true << u"14:00"_s << u"30"_s << u"14:50"_s << at(u"14:45"_s);
        QTest::newRow("task kept at 15 minutes") << true << u"14:00"_s << u"30"_s << u"14:10"_s << at(u"14:15"_s);
    }
    void resizeEnds() {
        QFETCH(bool, isTask);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, edge);
        const GridBlock block = isTask ? GridBlock(makeTask(from, to.toLongLong())) : GridBlock(makeEvent(from, to));
        DayColumnGestures gestures(kDay, kHour);
        QTEST(gestures.resizeEnd(block, yOf(edge), kUtc), "end");
    }

    void resizePastTheColumnEndsAtMidnight() {
        DayColumnGestures gestures(kDay, kHour);
        const GridBlock block(makeEvent(u"22:00"_s, u"23:00"_s));
        // The end at 23:00 is y 1288; 500 points more would be 1788, past the foot at 1344, so
        // both the end and the drawn edge are held there.
        gestures.updateResize(block, 500, kUtc);
        QCOMPARE(gestures.resize()->end, at(u"00:00"_s, 1));
        QCOMPARE(*gestures.resize()->edgeY, 24 * kHour);
    }

    // The nights the clocks change, a card's edge moves by real time: an hour's
    // points make the end an hour later (the second 2:30 after the first),
    // and the column's foot is the next midnight, 23 or 25 hours down.
    void resizeOnTheNightsTheClocksChange_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("anHourLater");
        QTest::addColumn<double>("hours");
        // Berlin's clocks go back at 01:00 UTC on this date, so 00:30Z and 01:30Z both read 2:30.
        // Giving the instants in UTC keeps the two apart.
        QTest::newRow("back: 1:30 to the first 2:30, then the second")
            << QDate(2027, 10, 31) << utcAt(u"2027-10-30T23:30:00Z"_s) << utcAt(u"2027-10-31T00:30:00Z"_s)
            << utcAt(u"2027-10-31T01:30:00Z"_s) << 25.0;
        QTest::newRow("forward: 1:00 to 1:30, then 3:30")
            << QDate(2027, 3, 28) << utcAt(u"2027-03-28T00:00:00Z"_s) << utcAt(u"2027-03-28T00:30:00Z"_s)
            << utcAt(u"2027-03-28T01:30:00Z"_s) << 23.0;
    }
    void resizeOnTheNightsTheClocksChange() {
        QFETCH(QDate, date);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(double, hours);
        const Calendar berlin(QTimeZone("Europe/Berlin"), Qt::Monday);
        DayColumnGestures gestures(berlin.startOfDay(date), kHour);
        // Has to come before the updates: the foot of the column is taken from this length, and
        // the default day would put it at 24 hours.
        gestures.setDayMinutes(hours * 60);
        // The times given here are placeholders; start and end are replaced by the row's instants
        // just below.
        CalendarEvent e = makeEvent(u"09:00"_s, u"10:00"_s);
        e.start = start;
        e.end = end;
        const GridBlock block(e);
        gestures.updateResize(block, kHour, berlin);
        QTEST(gestures.resize()->end, "anHourLater");
        // The edge an hour's points below the end's real place in the column.
        QCOMPARE(*gestures.resize()->edgeY, (double(berlin.startOfDay(date).secsTo(end)) / 3600 + 1) * kHour);
        // Far more than the column is long, to prove that the limit is the real next midnight.
        gestures.updateResize(block, 100 * kHour, berlin);
        QCOMPARE(gestures.resize()->end, berlin.startOfDay(date.addDays(1)));
        QCOMPARE(*gestures.resize()->edgeY, hours * kHour);
    }

    // A sweep reaches the last quarter hour of a day of 23 or 25 hours.
    void sweepToTheFootOfALongOrShortDay_data() {
        QTest::addColumn<double>("dayMinutes");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // The end stops at the last snapped minute, 1500 - 15 = 1485, so a sweep from 1440 is 45
        // minutes long and not 60.
        QTest::newRow("25 hours: from the second 11 PM to 11:45") << 1500.0 << 1440 << 1440 << 45;
        QTest::newRow("23 hours: from 11 PM to 11:45") << 1380.0 << 1320 << 1320 << 45;
        QTest::newRow("24 hours, as ever") << 1440.0 << 1380 << 1380 << 45;
    }
    void sweepToTheFootOfALongOrShortDay() {
        QFETCH(double, dayMinutes);
        QFETCH(int, anchor);
        QFETCH(int, start);
        QFETCH(int, length);
        DayColumnGestures gestures(kDay, kHour);
        gestures.setDayMinutes(dayMinutes);
        // One point past the slot's start keeps the anchor clear of rounding at the boundary; 30
        // hours lies below the foot of even the longest day.
        gestures.updateSweep(anchor * kHour / 60 + 1, 30 * kHour, Prompt{});
        QCOMPARE(gestures.commitSweep(), (std::optional(DayColumnGestures::SweepCommit{start, length})));
        // Points above the column snap to 0, and points below it to the start of the last quarter
        // hour.
        QCOMPARE(gestures.snappedMinute(-5), 0);
        QCOMPARE(double(gestures.snappedMinute(40 * kHour)), dayMinutes - 15);
    }

    // One tick per quarter-hour step of the end; the edge follows the pointer.
    void resizeDrag() {
        DayColumnGestures gestures(kDay, kHour);
        const GridBlock block(makeEvent(u"10:00"_s, u"11:00"_s));
        auto step = gestures.updateResize(block, 3, kUtc);
        QVERIFY(step.began);
        QVERIFY(!step.tick);
        QCOMPARE(*gestures.resize()->edgeY, yOf(u"11:00"_s) + 3);
        // 14 points are exactly one quarter. The next point, 15, still snaps to 11:15 and so must
        // not tick again.
        step = gestures.updateResize(block, 14, kUtc);  // 11:15
        QVERIFY(step.tick && !step.began);
        step = gestures.updateResize(block, 15, kUtc);
        QVERIFY(!step.tick);
        // 200 points above 11:00 is y 416, higher than the start at 560, so the 15-minute minimum
        // decides.
        step = gestures.updateResize(block, -200, kUtc);  // far above: edge stops 15 minutes after the start
        QCOMPARE(*gestures.resize()->edgeY, yOf(u"10:15"_s));
        QCOMPARE(gestures.resize()->end, at(u"10:15"_s));
        // The block to draw already carries the pending end, before anything is committed.
        QCOMPARE(gestures.displayed(block).end(), at(u"10:15"_s));
    }

    void commitEvent() {
        DayColumnGestures gestures(kDay, kHour);
        const CalendarEvent e = makeEvent(u"10:00"_s, u"10:05"_s);
        const QList<PositionedBlock> blocks{{GridBlock(e), 0, 1, 0, false}};
        // Two points move nothing, but the end as drawn (10:15) differs from the booked one.
        gestures.updateResize(blocks[0].block, 2, kUtc);
        const auto commit = gestures.commitResize(blocks);
        QVERIFY(commit.event);
        QCOMPARE(commit.end, at(u"10:15"_s));
        QVERIFY(!gestures.resize());
        // A resize ending where it began changes nothing.
        const CalendarEvent hour = makeEvent(u"10:00"_s, u"11:00"_s);
        // Two points are about 2 minutes, under half a slot, so the end stays at the booked 11:00
        // and the commit has no event to report.
        gestures.updateResize(GridBlock(hour), 2, kUtc);
        QVERIFY(!gestures.commitResize({{GridBlock(hour), 0, 1, 0, false}}).event);
    }

    void commitTask() {
        DayColumnGestures gestures(kDay, kHour);
        const TaskItem t = makeTask(u"14:00"_s, 30);
        // 20 minutes, or about 18.7 points, below the end at 14:30. That points to 14:50, which
        // snaps to 14:45 and makes 45 minutes from 14:00.
        gestures.updateResize(GridBlock(t), yOf(u"14:50"_s) - yOf(u"14:30"_s), kUtc);
        QCOMPARE(gestures.displayed(GridBlock(t)).task()->durationMinutes, 45);
        const auto commit = gestures.commitResize({{GridBlock(t), 0, 1, 0, false}});
        QVERIFY(commit.task);
        QCOMPARE(commit.task->durationMinutes, 45);
    }

    void commitAfterTheBlockLeftChangesNothing() {
        DayColumnGestures gestures(kDay, kHour);
        // 40 points would move the end to 11:45, a real change, so an empty commit can only come
        // from the block being absent from the list.
        gestures.updateResize(GridBlock(makeEvent(u"10:00"_s, u"11:00"_s)), 40, kUtc);
        const auto commit = gestures.commitResize({});
        QVERIFY(!commit.event && !commit.task);
        QVERIFY(!gestures.resize());
        QVERIFY(!gestures.commitResize({}).event);
    }

    void canResize_data() {
        QTest::addColumn<GridBlock>("block");
        QTest::addColumn<QString>("role");  // empty: calendar unknown
        QTest::addColumn<bool>("allowed");
        CalendarEvent mine = makeEvent(u"10:00"_s, u"11:00"_s);
        CalendarEvent theirs = mine;
        Attendee ben;
        ben.email = u"ben@example.com"_s;
        // The organizer's address differs from the event's accountEmail, which is what makes the
        // event someone else's even on an owned calendar.
        theirs.organizer = ben;
        CalendarEvent allDay = mine;
        allDay.isAllDay = true;
        CalendarEvent fromYesterday = mine;
        fromYesterday.start = at(u"23:00"_s, -1);
        CalendarEvent intoTomorrow = mine;
        intoTomorrow.end = at(u"01:00"_s, 1);
        CalendarEvent toMidnight = mine;
        // An end at exactly the next midnight still belongs to this day, unlike the 01:00 end
        // above.
        toMidnight.end = at(u"00:00"_s, 1);
        QTest::newRow("my event") << GridBlock(mine) << u"owner"_s << true;
        QTest::newRow("calendar unknown") << GridBlock(mine) << QString() << true;
        QTest::newRow("writer") << GridBlock(mine) << u"writer"_s << true;
        QTest::newRow("reader") << GridBlock(mine) << u"reader"_s << false;
        QTest::newRow("someone else's") << GridBlock(theirs) << u"owner"_s << false;
        QTest::newRow("all day") << GridBlock(allDay) << u"owner"_s << false;
        QTest::newRow("from the day before") << GridBlock(fromYesterday) << u"owner"_s << false;
        QTest::newRow("into the next day") << GridBlock(intoTomorrow) << u"owner"_s << false;
        QTest::newRow("to midnight") << GridBlock(toMidnight) << u"owner"_s << true;
        // Calendar roles do not apply to tasks, so "reader" refuses an event but not this.
        QTest::newRow("a task") << GridBlock(makeTask(u"09:00"_s, 30)) << u"reader"_s << true;
    }
    void canResize() {
        QFETCH(GridBlock, block);
        QFETCH(QString, role);
        // Stays empty for a row without a role, standing for a calendar that is not known;
        // resizing is then allowed.
        std::optional<GCalendar> calendar;
        if (!role.isEmpty()) {
            calendar = GCalendar{};
            calendar->accessRole = role;
        }
        DayColumnGestures gestures(kDay, kHour);
        QTEST(gestures.canResize(block, calendar, kUtc), "allowed");
    }

    // A press on a card, then the pointer's positions ("x,y" apart by ";"), then
    // the release: the steps the moves make ("-" none, "B" begin a drag, "D" drag)
    // and what the release is.
    void cardPresses_data() {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<bool>("draggable");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("released in place is a click") << false << true << u""_s << u""_s << u"click"_s;
        QTest::newRow("a tremble under the threshold is still a click")
            << false << true << u"2,1;3,2"_s << u"--"_s << u"click"_s;
        // 2 points do nothing and exactly 4 begin the drag, so the threshold itself counts as
        // crossed.
        QTest::newRow("past the threshold a movable card is carried, and no click")
            << false << true << u"2,0;4,0;30,40;60,80"_s << u"-BDD"_s << u"endDrag"_s;
        // (3,2) is about 3.6 points away and (3,3) about 4.2. Adding the two axes would give 5 for
        // the first and begin too early.
        QTest::newRow("the threshold counts the straight distance")
            << false << true << u"3,2;3,3"_s << u"-B"_s << u"endDrag"_s;
        // The pointer returns to where it was pressed, yet no click follows: having once passed
        // the threshold is remembered until the release.
        QTest::newRow("a card that cannot move stays, and the travel ends the click")
            << false << false << u"10,0;0,0"_s << u"--"_s << u"none"_s;
        QTest::newRow("the secondary button opens the menu") << true << true << u""_s << u""_s << u"menu"_s;
        QTest::newRow("the secondary button never drags") << true << true << u"20,20;40,40"_s << u"--"_s << u"none"_s;
    }

    void cardPresses() {
        QFETCH(bool, secondary);
        QFETCH(bool, draggable);
        QFETCH(QString, moves);
        CardPress press;
        press.press(QPointF(0, 0), secondary);
        QString steps;
        // Without SkipEmptyParts an empty "moves" would yield one empty part, and xy[1] below
        // would be out of range.
        for (const QString& move : moves.split(u';', Qt::SkipEmptyParts)) {
            const QStringList xy = move.split(u',');
            switch (press.move(QPointF(xy[0].toDouble(), xy[1].toDouble()), draggable)) {
            case CardPress::Step::none: steps += u'-'; break;
            case CardPress::Step::beginDrag: steps += u'B'; break;
            case CardPress::Step::drag: steps += u'D'; break;
            }
        }
        QTEST(steps, "steps");
        QString outcome;
        switch (press.release()) {
        case CardPress::Outcome::none: outcome = u"none"_s; break;
        case CardPress::Outcome::click: outcome = u"click"_s; break;
        case CardPress::Outcome::menu: outcome = u"menu"_s; break;
        case CardPress::Outcome::endDrag: outcome = u"endDrag"_s; break;
        }
        QTEST(outcome, "outcome");
        // The release must end the carrying state, whatever the outcome was.
        QVERIFY(!press.carrying());
    }

    // A press the window takes away ends a drag once, and no click follows.
    void cardPressCancelled() {
        CardPress press;
        press.press(QPointF(0, 0), false);
        QCOMPARE(press.move(QPointF(0, 10), true), CardPress::Step::beginDrag);
        // True means a drag was under way and has to be undone; the second call finds none.
        QVERIFY(press.cancel());
        QVERIFY(!press.cancel());
        QCOMPARE(press.release(), CardPress::Outcome::none);
        // Moves after a cancel stay without effect although the distance is far past the
        // threshold, until there is a new press.
        QCOMPARE(press.move(QPointF(0, 30), true), CardPress::Step::none);
        // The next press starts afresh.
        press.press(QPointF(5, 5), false);
        QCOMPARE(press.release(), CardPress::Outcome::click);
    }

    // A bottom edge's press: the travel counts only past the threshold, in
    // either direction, and then all of it (back inside the threshold too).
    void edgeStretches_data() {
        QTest::addColumn<QList<qreal>>("moves");
        QTest::addColumn<QList<qreal>>("reported");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("within the threshold") << QList<qreal>{101, 102, 98} << QList<qreal>{} << false;
        // With the press at 100 and a threshold of 3, 102 is silent, while 103 reports the full 3
        // and not the excess over the threshold.
        QTest::newRow("down past it") << QList<qreal>{102, 103, 120} << QList<qreal>{3, 20} << true;
        QTest::newRow("up past it") << QList<qreal>{96} << QList<qreal>{-4} << true;
        // 101 is only 1 point from the press, but it is reported because 110 had already crossed
        // the threshold; this lets an edge be dragged back to its place.
        QTest::newRow("past it and back") << QList<qreal>{110, 101} << QList<qreal>{10, 1} << true;
    }
    void edgeStretches() {
        QFETCH(QList<qreal>, moves);
        EdgeStretch stretch;
        // A move before a press must report nothing, however far away it is.
        QVERIFY(!stretch.move(150, 3));
        stretch.press(100);
        QList<qreal> reported;
        for (qreal y : moves)
            if (const std::optional<qreal> dy = stretch.move(y, 3)) reported << *dy;
        QTEST(reported, "reported");
        // Tells whether the press became a stretch, so the caller can tell it from a plain click.
        // The release also resets it, so asking again below gives false.
        QTEST(stretch.release(), "stretched");
        QVERIFY(!stretch.pressed());
        QVERIFY(!stretch.release());
    }
};

QTEST_GUILESS_MAIN(TestDayColumnGestures)
}  // namespace tst_DayColumnGestures
#include "tst_DayColumnGestures.moc"

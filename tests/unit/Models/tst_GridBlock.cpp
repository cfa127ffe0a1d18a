/*
 * Builds small sets of calendar events and tasks from short texts, lays them out with
 * layoutBlocks, and compares the resulting columns and nesting with expected texts. The path
 * through a layout row is parse, then layoutBlocks, then describe, so a row reads as one line in
 * and one line out. The gridorder sorting and indexing helpers, the ids and ends a GridBlock
 * derives, and the equality of GridBlock and BlockResize are tested directly. Blocks lie on one
 * fixed UTC day, which keeps the results independent of the machine's clock and time zone.
 */
#include "Models/GridBlock.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <random>

namespace tst_GridBlock {
using namespace Qt::Literals::StringLiterals;

namespace {

// The date carries no meaning of its own, but clock times written in separate rows can be compared
// because they share it.
const QDate kDay(2025, 1, 14);

// Text longer than five characters is read with seconds, so 09:00 and 09:00:30 both work. Qt::UTC
// keeps the distance between two times free of daylight saving shifts.
QDateTime at(const QString& hhmm) {
    const QTime t = QTime::fromString(hhmm, hhmm.size() > 5 ? u"HH:mm:ss"_s : u"HH:mm"_s);
    Q_ASSERT(t.isValid());
    return QDateTime(kDay, t, Qt::UTC);
}

// A name-based UUID: the same name gives the same id on each run, so derivedValues can compute the
// id it expects instead of storing it.
QUuid taskUuid(const QString& name) { return QUuid::createUuidV5(QUuid(), name); }

// The name serves as both id and title. Two events made with one name therefore share an id, which
// indexKeepsTheFirstOfAnId relies on.
CalendarEvent makeEvent(const QString& name, const QString& from, const QString& to) {
    CalendarEvent e;
    e.id = name;
    e.title = name;
    e.accountEmail = u"ana@example.com"_s;
    e.calendarId = u"primary"_s;
    e.start = at(from);
    e.end = at(to);
    return e;
}

// A task is given by its length rather than by its end: 09:00 with 30 minutes runs to 09:30. Its
// id is a UUID, so the readable name survives only in the title.
TaskItem makeTask(const QString& name, const QString& from, qint64 minutes) {
    TaskItem t;
    t.id = taskUuid(name);
    t.title = name;
    t.scheduledStart = at(from);
    t.durationMinutes = minutes;
    return t;
}

// "A=e09:00-12:00 T=t09:00+10": events by start and end, tasks by start and minutes.
QList<GridBlock> parse(const QString& text) {
    QList<GridBlock> out;
    // In the last group the clock form must come before the plain digits, or 12:00 would match as
    // just 12. The sign is matched but not read; the letter e or t alone decides how the last
    // group is used.
    static const QRegularExpression item(uR"((\w+)=([et])(\d\d:\d\d)([-+])(\d\d:\d\d|\d+))"_s);
    // Skipping empty parts lets an empty text stand for no blocks, as in the row named empty.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto m = item.match(word);
        Q_ASSERT(m.hasMatch());
        if (m.captured(2) == u"e") out.append(GridBlock(makeEvent(m.captured(1), m.captured(3), m.captured(5))));
        else out.append(GridBlock(makeTask(m.captured(1), m.captured(3), m.captured(5).toLongLong())));
    }
    return out;
}

// Gives back the name used in the input text, which events keep in their id and tasks in their
// title.
QString name(const GridBlock& b) { return b.isEvent() ? b.event()->id : b.task()->title; }

// "A:0:0:1 B:1:0:1^": name, depth, lead, span, and ^ when at the parent's top.
QString describe(const QList<PositionedBlock>& placed) {
    QStringList words;
    // The order of the words is the order of the result, so a describe comparison checks the
    // sorting as well as the places. Six significant digits make a third print as 0.333333.
    for (const PositionedBlock& p : placed)
        words << u"%1:%2:%3:%4%5"_s.arg(name(p.block))
                     .arg(p.depth)
                     .arg(p.lead, 0, 'g', 6)
                     .arg(p.span, 0, 'g', 6)
                     .arg(p.atParentTop ? u"^"_s : QString());
    return words.join(u' ');
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per row.
class TestGridBlock : public QObject {
    Q_OBJECT

private slots:
    void derivedValues() {
        const GridBlock shortEvent(makeEvent(u"a"_s, u"09:00"_s, u"09:10"_s));
        QCOMPARE(shortEvent.id(), u"e:a"_s);
        // An event is given at least fifteen minutes, so 09:10 becomes 09:15. The ten-minute task
        // below keeps its booked 09:10.
        QCOMPARE(shortEvent.end(), at(u"09:15"_s));
        const GridBlock shortTask(makeTask(u"t"_s, u"09:00"_s, 10));
        // The e: and t: prefixes keep event and task ids apart within one index. The UUID part is
        // upper case and has no braces.
        QCOMPARE(shortTask.id(), u"t:"_s + taskUuid(u"t"_s).toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(shortTask.end(), at(u"09:10"_s));
        TaskItem unscheduled = makeTask(u"u"_s, u"09:00"_s, 30);
        unscheduled.scheduledStart.reset();
        // Without a start, both ends fall on distantPast; the task's 30 minutes are not added to
        // it.
        QCOMPARE(GridBlock(unscheduled).start(), GridBlock::distantPast());
        QCOMPARE(GridBlock(unscheduled).end(), GridBlock::distantPast());
    }

    void layout_data() {
        QTest::addColumn<double>("minDuration");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // B lies inside the three-hour A and takes its full width one level deeper. C and D
        // overlap and share the width. E ends at 15:15 but is drawn for 1800 s, until 15:30, so F
        // at 15:20 needs a column beside it. Depth 0 is listed before depth 1, which puts B last.
        QTest::newRow("a day of a nest, an overlap and short blocks")
            << 1800.0 << u"A=e09:00-12:00 B=e10:00-11:00 C=e13:00-14:00 D=e13:30-14:30 E=e15:00-15:10 F=e15:20-15:40"_s
            << u"A:0:0:1 C:0:0:0.5 D:0:0.5:0.5 E:0:0:0.5 F:0:0.5:0.5 B:1:0:1"_s;
        QTest::newRow("empty") << 1800.0 << QString() << QString();
        QTest::newRow("one ten-minute event") << 1800.0 << u"A=e09:00-09:10"_s << u"A:0:0:1"_s;
        // T is booked until 09:10 but drawn until 09:30. S lasts 20 minutes, less than the minimum
        // of 30, so it is held against the drawn end and goes beside T.
        QTest::newRow("short newcomer joins the task's drawn end")
            << 1800.0 << u"T=t09:00+10 S=e09:20-09:40"_s << u"T:0:0:0.5 S:0:0.5:0.5"_s;
        // L lasts an hour, so T's booked end at 09:10 counts and not its drawn end. L gets the
        // full width and is listed first because it is drawn longer.
        QTest::newRow("long newcomer opens a cluster at the task's booked end")
            << 1800.0 << u"T=t09:00+10 L=e09:20-10:20"_s << u"L:0:0:1 T:0:0:1"_s;
        QTest::newRow("back to back") << 1800.0 << u"A=e09:00-10:00 B=e10:00-11:00"_s << u"A:0:0:1 B:0:0:1"_s;
        QTest::newRow("same start, the longer first")
            << 1800.0 << u"A=e09:00-10:00 B=e09:00-10:30"_s << u"B:0:0:0.5 A:0:0.5:0.5"_s;
        // B is contained in A, but 105 minutes against 120 is too close for nesting, so they share
        // the width. In the next row B lasts only 60 minutes and does nest.
        QTest::newRow("fifteen minutes shorter does not nest")
            << 1800.0 << u"A=e09:00-11:00 B=e09:00-10:45"_s << u"A:0:0:0.5 B:0:0.5:0.5"_s;
        QTest::newRow("exactly two hours nests, at the parent's top")
            << 1800.0 << u"A=e09:00-11:00 B=e09:00-10:00"_s << u"A:0:0:1 B:1:0:1^"_s;
        // B starts 1200 s into A. That is less than 1800, so it counts as being at the top; with a
        // minimum of 1200 in the next row the distance is no longer smaller and the mark is gone.
        QTest::newRow("twenty minutes in is the top at m = 1800")
            << 1800.0 << u"A=e09:00-12:00 B=e09:20-10:00"_s << u"A:0:0:1 B:1:0:1^"_s;
        QTest::newRow("twenty minutes in is not the top at m = 1200")
            << 1200.0 << u"A=e09:00-12:00 B=e09:20-10:00"_s << u"A:0:0:1 B:1:0:1"_s;
        // P and Q both contain C and are equally long, so input order decides, and C takes P's
        // band: lead 0, span 0.5.
        QTest::newRow("equal parents: the first in input holds the child")
            << 1800.0 << u"P=e09:00-12:00 Q=e09:00-12:00 C=e10:00-10:30"_s << u"P:0:0:0.5 Q:0:0.5:0.5 C:1:0:0.5"_s;
        QTest::newRow("the shortest container is the parent, chains go deeper")
            << 1800.0 << u"A=e08:00-14:00 B=e09:00-12:00 C=e10:00-10:30"_s << u"A:0:0:1 B:1:0:1 C:2:0:1"_s;
        // Places are fractions of the whole width, not of the parent. P holds the band from 0.5 to
        // 1, and its two overlapping children halve it, giving 0.25 each at 0.5 and 0.75. P starts
        // together with Y, hence its mark.
        QTest::newRow("overlapping children split their parent's band")
            << 1800.0 << u"X=e08:00-09:00 Y=e08:30-13:00 P=e08:30-12:00 C1=e10:00-11:00 C2=e10:30-11:30"_s
            << u"Y:0:0.5:0.5 X:0:0:0.5 P:1:0.5:0.5^ C1:2:0.5:0.25 C2:2:0.75:0.25"_s;
        // P starts 1800 s into X, which equals the minimum, so it has no top mark. It fills X's
        // width, and C1 and C2 get half of that each.
        QTest::newRow("children inside a half-width parent")
            << 1800.0 << u"X=e08:00-12:30 P=e08:30-12:00 C1=e10:00-11:00 C2=e10:30-11:30"_s
            << u"X:0:0:1 P:1:0:1 C1:2:0:0.5 C2:2:0.5:0.5"_s;
        // E's end is raised from 15:10 to 15:15, exactly where G starts. Touching is not
        // overlapping, and the 45-minute G is not held against E's drawn end at 15:30.
        QTest::newRow("a not-short block at the booked end opens a new cluster")
            << 1800.0 << u"E=e15:00-15:10 G=e15:15-16:00"_s << u"G:0:0:1 E:0:0:1"_s;
        // A, B and C take columns 0, 1 and 2. At 10:00 column 0 is free again, so D goes there
        // under A. C still runs until 11:00, which keeps D in the same cluster and its width at a
        // third.
        QTest::newRow("first fit reuses the lowest free column")
            << 1800.0 << u"A=e09:00-10:00 B=e09:00-09:45 C=e09:30-11:00 D=e10:00-10:45"_s
            << u"C:0:0.666667:0.333333 A:0:0:0.333333 B:0:0.333333:0.333333 D:0:0:0.333333"_s;
    }

    void layout() {
        QFETCH(double, minDuration);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(describe(layoutBlocks(parse(input), minDuration)), expected);
    }

    // The same blocks in any order give the same places (the order of the result
    // may differ only among blocks equal in depth and drawn duration).
    void shuffledInputGivesTheSamePlaces() {
        QList<GridBlock> blocks;
        // The fixed seed makes a failure repeatable with the same standard library.
        std::mt19937 random(22);
        std::uniform_int_distribution<int> startSlot(0, 80), length(1, 16);
        for (int i = 0; i < 120; ++i) {
            // Starts fall between 06:00 and 19:20 in ten-minute steps and lengths run from 15
            // minutes to 4 hours, so blocks end by 23:20 at the latest.
            const QDateTime start = at(u"06:00"_s).addSecs(startSlot(random) * 600);
            CalendarEvent e = makeEvent(u"x%1"_s.arg(i), u"06:00"_s, u"06:00"_s);
            e.start = start;
            e.end = start.addSecs(length(random) * 900);
            blocks.append(GridBlock(e));
        }
        // Ties of start and drawn end take the input order, so make starts unique per block.
        for (int i = 0; i < blocks.size(); ++i) {
            CalendarEvent e = *blocks[i].event();
            // The shift is at most 119 s, less than the 600 s between slots, so no two starts can
            // meet. The end stays where it was and is still after the start, since the shortest
            // block lasts 900 s.
            e.start = e.start.addSecs(i);
            blocks[i] = GridBlock(e);
        }
        // Keyed by id, so two layouts compare equal whatever the order of their results.
        const auto places = [](const QList<PositionedBlock>& placed) {
            QMap<QString, QString> out;
            for (const PositionedBlock& p : placed)
                out.insert(p.id(), u"%1 %2 %3 %4"_s.arg(p.depth).arg(p.lead).arg(p.span).arg(p.atParentTop));
            return out;
        };
        const auto reference = places(layoutBlocks(blocks, 1543));
        // A block that was lost, or two that shared an id, would make the map smaller than the
        // input.
        QCOMPARE(reference.size(), blocks.size());
        for (int round = 0; round < 20; ++round) {
            std::shuffle(blocks.begin(), blocks.end(), random);
            QCOMPARE(places(layoutBlocks(blocks, 1543)), reference);
        }
    }

    void placementOrder_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same start: the later drawn end first") << u"A=e09:00-09:30 B=e09:00-10:00"_s << u"B A"_s;
        // A counts as 15 minutes and B as 20, both below the minimum of about 1543 s used by the
        // test. They are drawn to the same end, and the tie leaves them in input order.
        QTest::newRow("both shorter than the minimum keep input order")
            << u"A=e09:00-09:05 B=e09:00-09:20"_s << u"A B"_s;
        QTest::newRow("earlier start first") << u"A=e10:00-11:00 B=e09:00-09:15"_s << u"B A"_s;
    }
    void placementOrder() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QList<GridBlock> blocks = parse(input);
        gridorder::sortForPlacement(blocks, 24.0 / 56 * 3600);
        QStringList names;
        for (const GridBlock& b : blocks) names << name(b);
        QCOMPARE(names.join(u' '), expected);
    }

    void unscheduledTaskComesFirst() {
        TaskItem unscheduled = makeTask(u"u"_s, u"09:00"_s, 30);
        unscheduled.scheduledStart.reset();
        CalendarEvent allDay = makeEvent(u"all"_s, u"01:00"_s, u"23:00"_s);
        allDay.isAllDay = true;
        QList<GridBlock> placement{GridBlock(makeEvent(u"a"_s, u"08:00"_s, u"09:00"_s)), GridBlock(unscheduled)};
        gridorder::sortForPlacement(placement, 1543);
        // The unscheduled task starts at distantPast, so it precedes the 08:00 event although it
        // came second.
        QVERIFY(!placement.first().isEvent());

        QList<GridBlock> cell{GridBlock(makeEvent(u"a"_s, u"00:30"_s, u"01:00"_s)), GridBlock(unscheduled),
                              GridBlock(makeTask(u"t"_s, u"08:00"_s, 30)),
                              GridBlock(makeEvent(u"b"_s, u"08:00"_s, u"09:00"_s)), GridBlock(allDay)};
        gridorder::sortForMonthCell(cell);
        QStringList names;
        for (const GridBlock& b : cell) names << name(b);
        // The all-day event leads even though it starts at 01:00, after u and a. At 08:00 t stays
        // ahead of b although b ends later, so the month cell does not share the placement rule of
        // the later end first.
        QCOMPARE(names.join(u' '), u"all u a t b"_s);
    }

    void resultOrder() {
        const double m = 1800;
        const PositionedBlock deepLong{GridBlock(makeEvent(u"a"_s, u"09:00"_s, u"11:00"_s)), 0, 1, 1, false};
        const PositionedBlock deepShort{GridBlock(makeEvent(u"b"_s, u"09:00"_s, u"09:30"_s)), 0, 1, 1, false};
        const PositionedBlock top{GridBlock(makeEvent(u"c"_s, u"09:00"_s, u"09:15"_s)), 0, 1, 0, false};
        // Depth outranks length: the 15-minute block at depth 0 goes before the two-hour one at
        // depth 1. Within one depth, the longer drawn block comes first.
        QVERIFY(gridorder::resultBefore(top, deepLong, m));
        QVERIFY(gridorder::resultBefore(deepLong, deepShort, m));
        // A block must not come before itself; std::sort needs such a strict order.
        QVERIFY(!gridorder::resultBefore(deepShort, deepShort, m));
    }

    void indexKeepsTheFirstOfAnId() {
        CalendarEvent first = makeEvent(u"a"_s, u"09:00"_s, u"10:00"_s);
        CalendarEvent second = first;
        second.title = u"later"_s;
        const auto index = gridorder::indexById({GridBlock(first), GridBlock(second)});
        QCOMPARE(index.size(), 1);
        // The key is the block's id, prefix included. The earlier of two equal ids stays, so the
        // title is a and not later.
        QCOMPARE(index.value(u"e:a"_s).event()->title, u"a"_s);
    }

    void equality() {
        const CalendarEvent e = makeEvent(u"a"_s, u"09:00"_s, u"10:00"_s);
        CalendarEvent renamed = e;
        renamed.title = u"renamed"_s;
        QVERIFY(GridBlock(e) == GridBlock(e));
        QCOMPARE(qHash(GridBlock(e)), qHash(GridBlock(e)));
        // Equality looks at the content, not just the id: a renamed event counts as a different
        // block.
        QVERIFY(!(GridBlock(e) == GridBlock(renamed)));
        TaskItem t = makeTask(u"a"_s, u"09:00"_s, 60);
        QVERIFY(!(GridBlock(e) == GridBlock(t)));

        const BlockResize noEdge{u"e:a"_s, at(u"10:00"_s), std::nullopt};
        const BlockResize zeroEdge{u"e:a"_s, at(u"10:00"_s), 0.0};
        // No edge and an edge at zero are different states, so a comparison must not treat the
        // missing value as 0.0.
        QVERIFY(!(noEdge == zeroEdge));
        // The extra parentheses are needed because the preprocessor would split the macro's
        // argument at the commas inside the braces.
        QVERIFY(noEdge == (BlockResize{u"e:a"_s, at(u"10:00"_s), std::nullopt}));
        QVERIFY(zeroEdge == (BlockResize{u"e:a"_s, at(u"10:00"_s), 0.0}));
    }
};

QTEST_GUILESS_MAIN(TestGridBlock)
}  // namespace tst_GridBlock
#include "tst_GridBlock.moc"

// Reordering the Tasks page by drag: the live move as a dragged task enters
// rows, the drop that also takes the row's day (across day sections too), a
// drop on the task's own row, a drag abandoned (its saved order written back,
// only to the tasks whose order differs) or taken elsewhere, and no drag at all;
// the rows' places under the pointer, at a steady pace, in a burst and back.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/TaskListView/TaskReorder.h"
#include "Views/Main/TaskListView/TasksListModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_TaskReorder {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// Tuesday 14 January 2025 in New York.
QDateTime wall(int day, int hour, int minute = 0) {
    return Calendar::current().date(QDate(2025, 1, 14).addDays(day), QTime(hour, minute));
}

TaskItem reorderTask(const QString& title, double order, std::optional<QDateTime> start) {
    TaskItem t;
    t.id = QUuid::createUuidV5(QUuid(), title);
    t.title = title;
    t.createdAt = wall(-3, 9);
    t.updatedAt = t.createdAt;
    t.sortOrder = order;
    t.scheduledStart = start;
    return t;
}

}  // namespace

class TestTaskReorder : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<TaskReorder> m_reorder;

    TaskStore& tasks() { return *m_store->taskStorePart(); }
    Selection& selection() { return *m_store->selectionPart(); }
    TaskItem stored(const QString& title) { return *tasks().task(QUuid::createUuidV5(QUuid(), title)); }
    // The inbox's titles in its order.
    QString inbox() {
        QStringList out;
        for (const TaskItem& t : tasks().tasks(SidebarItem::inbox)) out << t.title;
        return out.join(u' ');
    }

private slots:
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(wall(0, 10, 12));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setNow(wall(0, 10, 12));
        // Today: A at 13:00, B at 15:00; tomorrow C at 11:00; Thursday D at 9:00.
        m_store->setTasks({reorderTask(u"A"_s, 0, wall(0, 13)), reorderTask(u"B"_s, 1, wall(0, 15)),
                           reorderTask(u"C"_s, 2, wall(1, 11)), reorderTask(u"D"_s, 3, wall(2, 9))});
        m_reorder = std::make_unique<TaskReorder>(*m_store);
    }
    void cleanup() {
        m_reorder.reset();
        m_store.reset();
        m_clock.reset();
        m_data.reset();
    }

    void liveMoveThenDropAcrossDays() {
        m_reorder->lift(stored(u"C"_s));
        QCOMPARE(selection().draggingTask()->title, u"C"_s);
        m_reorder->enter(stored(u"A"_s), SidebarItem::inbox);
        // Live: C takes A's place in the manual order and keeps its day.
        QCOMPARE(stored(u"C"_s).sortOrder, 0.0);
        QCOMPARE(stored(u"A"_s).sortOrder, 1.0);
        QCOMPARE(Calendar::current().day(*stored(u"C"_s).scheduledStart), QDate(2025, 1, 15));
        QVERIFY(m_reorder->reordering());

        // The pointer now rests on C's own row: the drop goes to the last row entered.
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        m_reorder->drop(stored(u"C"_s), SidebarItem::inbox);
        QCOMPARE(stored(u"C"_s).scheduledStart, wall(0, 11));
        QCOMPARE(inbox(), u"C A B D"_s);
        QVERIFY(!selection().draggingTask());
        QVERIFY(!m_reorder->reordering());
        QCOMPARE(haptics.count(), 1);

        // The drag's end then finds it taken: nothing is put back.
        m_reorder->release(stored(u"C"_s));
        m_clock->advance(TaskReorder::kAbandon);
        QCOMPARE(inbox(), u"C A B D"_s);
    }

    // Dragged down over the next row and dropped: it stays below that row,
    // whether the pointer rests on its own row or still on the one it entered.
    void dropKeepsTheLivePlace_data() {
        QTest::addColumn<QString>("droppedOn");
        QTest::newRow("its own row") << u"A"_s;
        QTest::newRow("the row it entered") << u"B"_s;
    }
    void dropKeepsTheLivePlace() {
        QFETCH(QString, droppedOn);
        m_reorder->lift(stored(u"A"_s));
        m_reorder->enter(stored(u"B"_s), SidebarItem::inbox);
        QCOMPARE(inbox(), u"B A C D"_s);
        m_reorder->drop(stored(droppedOn), SidebarItem::inbox);
        QCOMPARE(inbox(), u"B A C D"_s);
        QCOMPARE(stored(u"A"_s).scheduledStart, wall(0, 13));
        QVERIFY(!selection().draggingTask());
    }

    // An undated task dropped among today's tasks is given a time on that day
    // and stays where it was dropped, not where its new time would sort it.
    void anUndatedTaskKeepsItsDroppedPlace_data() {
        QTest::addColumn<bool>("entered");
        QTest::addColumn<QString>("droppedOn");
        QTest::newRow("live move, on the row it entered") << true << u"B"_s;
        QTest::newRow("live move, on its own row") << true << u"E"_s;
        QTest::newRow("dropped without a live move") << false << u"B"_s;
    }
    void anUndatedTaskKeepsItsDroppedPlace() {
        QList<TaskItem> all = m_store->tasks();
        all.append(reorderTask(u"E"_s, 4, std::nullopt));
        m_store->setTasks(all);
        QFETCH(bool, entered);
        QFETCH(QString, droppedOn);
        m_reorder->lift(stored(u"E"_s));
        if (entered) m_reorder->enter(stored(u"B"_s), SidebarItem::inbox);
        m_reorder->drop(stored(droppedOn), SidebarItem::inbox);
        const TaskItem e = stored(u"E"_s);
        QVERIFY(e.scheduledStart);
        QCOMPARE(Calendar::current().day(*e.scheduledStart), QDate(2025, 1, 14));
        QCOMPARE(inbox(), u"A E B C D"_s);
    }

    void droppedOnItsOwnRow() {
        const qint64 version = m_store->tasksVersion();
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        m_reorder->lift(stored(u"B"_s));
        m_reorder->drop(stored(u"B"_s), SidebarItem::inbox);
        QCOMPARE(m_store->tasksVersion(), version);
        QVERIFY(!selection().draggingTask());
        QCOMPARE(haptics.count(), 1);
        // Entering its own row moves nothing and saves no order either.
        m_reorder->lift(stored(u"B"_s));
        m_reorder->enter(stored(u"B"_s), SidebarItem::inbox);
        QVERIFY(!m_reorder->reordering());
        QCOMPARE(m_store->tasksVersion(), version);
    }

    void abandonedPutsTheOrderBack() {
        m_reorder->lift(stored(u"C"_s));
        m_reorder->enter(stored(u"A"_s), SidebarItem::inbox);
        m_reorder->enter(stored(u"B"_s), SidebarItem::inbox);
        QCOMPARE(inbox(), u"A B C D"_s);  // days first: the live moves change the manual order only
        QCOMPARE(stored(u"C"_s).sortOrder, 1.0);
        const QDateTime untouched = stored(u"D"_s).updatedAt;

        m_clock->advance(std::chrono::milliseconds(500));
        m_reorder->release(stored(u"C"_s));
        const qint64 version = m_store->tasksVersion();
        m_clock->advance(TaskReorder::kAbandon - std::chrono::milliseconds(1));
        QVERIFY(selection().draggingTask());
        m_clock->advance(std::chrono::milliseconds(1));
        QVERIFY(!selection().draggingTask());
        // The order saved on entering the first row, in one write.
        QCOMPARE(m_store->tasksVersion(), version + 1);
        QCOMPARE(stored(u"A"_s).sortOrder, 0.0);
        QCOMPARE(stored(u"B"_s).sortOrder, 1.0);
        QCOMPARE(stored(u"C"_s).sortOrder, 2.0);
        QCOMPARE(stored(u"C"_s).updatedAt, m_clock->now());
        QCOMPARE(stored(u"D"_s).sortOrder, 3.0);
        QCOMPARE(stored(u"D"_s).updatedAt, untouched);
    }

    void abandonedWithoutAMoveWritesNothing() {
        m_reorder->lift(stored(u"A"_s));
        m_reorder->release(stored(u"A"_s));
        const qint64 version = m_store->tasksVersion();
        m_clock->advance(TaskReorder::kAbandon);
        QVERIFY(!selection().draggingTask());
        QCOMPARE(m_store->tasksVersion(), version);
    }

    void takenElsewhereKeepsTheLiveOrder() {
        m_reorder->lift(stored(u"D"_s));
        m_reorder->enter(stored(u"A"_s), SidebarItem::inbox);
        // The calendar grid takes the drop and clears the drag.
        selection().setDraggingTask(std::nullopt);
        m_reorder->release(stored(u"D"_s));
        m_clock->advance(TaskReorder::kAbandon);
        QCOMPARE(stored(u"D"_s).sortOrder, 0.0);
        QVERIFY(!m_reorder->reordering());
    }

    void rowAt_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::newRow("the first row's top") << 0.0 << 4 << 0;
        QTest::newRow("just above the second") << 43.9 << 4 << 0;
        QTest::newRow("the second's top") << 44.0 << 4 << 1;
        QTest::newRow("the last") << 170.0 << 4 << 3;
        QTest::newRow("past the last") << 176.0 << 4 << 3;
        QTest::newRow("above the first") << -3.0 << 4 << 0;
        QTest::newRow("no rows") << 10.0 << 0 << -1;
    }
    void rowAt() {
        QFETCH(double, y);
        QFETCH(int, count);
        QFETCH(int, row);
        QCOMPARE(TaskReorder::rowAt(y, 44, count), row);
    }

    // W dragged over an undated section W X Y Z to the pointer's heights from
    // the rows' top and dropped at the last: it lands in the place let go over.
    // The section is listed anew after each move, as the list does at once.
    void landsOnThePlaceLetGoOver_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("order");
        QTest::newRow("down two rows, steadily") << u"22 33 44 55 66 77 88 99 110"_s << u"X Y W Z"_s;
        QTest::newRow("down two rows at once") << u"22 110"_s << u"X Y W Z"_s;
        QTest::newRow("over the next row and back") << u"22 50 20"_s << u"W X Y Z"_s;
        QTest::newRow("to the end and back up one") << u"22 60 100 140 120"_s << u"X Y W Z"_s;
        QTest::newRow("let go on its own row") << u"22 30"_s << u"W X Y Z"_s;
        QTest::newRow("to the end and back to the top") << u"22 150 100 60 10"_s << u"W X Y Z"_s;
        QTest::newRow("staying over a row") << u"22 50 52 54 56"_s << u"X W Y Z"_s;
    }
    void landsOnThePlaceLetGoOver() {
        QFETCH(QString, path);
        QFETCH(QString, order);
        m_store->setTasks({reorderTask(u"W"_s, 0, std::nullopt), reorderTask(u"X"_s, 1, std::nullopt),
                           reorderTask(u"Y"_s, 2, std::nullopt), reorderTask(u"Z"_s, 3, std::nullopt)});
        TaskRowsModel rows;
        rows.setTasks(tasks().tasks(SidebarItem::inbox));
        m_reorder->lift(stored(u"W"_s));
        double y = 0;
        for (const QString& step : path.split(u' ')) {
            y = step.toDouble();
            if (m_reorder->over(rows, y, 44, SidebarItem::inbox)) rows.setTasks(tasks().tasks(SidebarItem::inbox));
        }
        m_reorder->dropAt(rows, y, 44, SidebarItem::inbox);
        QCOMPARE(inbox(), order);
        QVERIFY(!selection().draggingTask());
    }

    // Over a row of another day's section the task moves once, however long
    // the pointer stays there: it keeps its own section until the drop.
    void overAnotherSectionMovesOnce() {
        TaskRowsModel tomorrow;
        tomorrow.setTasks({stored(u"C"_s)});
        m_reorder->lift(stored(u"A"_s));
        QVERIFY(m_reorder->over(tomorrow, 10, 44, SidebarItem::inbox));
        const qint64 version = m_store->tasksVersion();
        QVERIFY(!m_reorder->over(tomorrow, 20, 44, SidebarItem::inbox));
        QVERIFY(!m_reorder->over(tomorrow, 30, 44, SidebarItem::inbox));
        QCOMPARE(m_store->tasksVersion(), version);
        m_reorder->dropAt(tomorrow, 30, 44, SidebarItem::inbox);
        QCOMPARE(Calendar::current().day(*stored(u"A"_s).scheduledStart), QDate(2025, 1, 15));
    }

    void noDraggedTask() {
        const qint64 version = m_store->tasksVersion();
        m_reorder->enter(stored(u"A"_s), SidebarItem::inbox);
        QVERIFY(!m_reorder->reordering());
        selection().setDropPreview(DropPreview{wall(0, 0), wall(0, 9), 30, u"A"_s});
        m_reorder->drop(stored(u"A"_s), SidebarItem::inbox);
        QCOMPARE(m_store->tasksVersion(), version);
        QVERIFY(!selection().dropPreview());
    }

    void aGoneDestinationMovesNothing() {
        m_reorder->lift(stored(u"C"_s));
        TaskItem gone = reorderTask(u"gone"_s, 9, std::nullopt);
        const qint64 version = m_store->tasksVersion();
        m_reorder->drop(gone, SidebarItem::inbox);
        QCOMPARE(m_store->tasksVersion(), version);
        QVERIFY(!selection().draggingTask());
    }
};

QTEST_MAIN(TestTaskReorder)
}  // namespace tst_TaskReorder
#include "tst_TaskReorder.moc"

// The task operations and the task lists: creating, replacing and planning
// tasks, their highlights, the lists' members and orders, search, source
// filter, manual order and today's tasks.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/FreeSlots.h"
#include "Store/Tasks/TaskListModel.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncClock.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace tst_TaskStore {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

namespace {

// Tuesday 4 March 2025, 10:00 in Berlin.
const QDateTime kNow = at("2025-03-04T10:00:00+01:00");

// Created ten days before kNow, so a fixture's creation moment never equals the test clock's time.
// Tests find tasks again by id, which relies on TaskItem::created giving each one its own.
TaskItem task(const QString& title, double sortOrder = 0) {
    TaskItem t = TaskItem::created(kNow.addDays(-10));
    t.title = title;
    t.sortOrder = sortOrder;
    return t;
}

TaskItem scheduled(TaskItem t, const QDateTime& start) {
    t.scheduledStart = start;
    return t;
}

// Tasks made without an explicit issue share issue-1, which taskForWork_data uses to set a
// finished, a trashed and an open task against each other for one issue. The reference names no
// connection.
TaskItem linear(TaskItem t, std::optional<QDateTime> due = std::nullopt, const QString& issue = u"issue-1"_s) {
    LinearRef ref;
    ref.issueId = issue;
    ref.teamId = u"team"_s;
    t.source = TaskSource::linear(ref);
    t.dueDate = due;
    return t;
}

// Connection, channel and message time together identify the message. With channel C1 and time
// 17.5, taskForWork looks for them joined as T1:C1:17.5.
TaskItem slack(TaskItem t, const QString& channel, const QString& ts) {
    SlackRef ref;
    ref.connectionID = u"T1"_s;
    ref.channelId = channel;
    ref.messageTs = ts;
    t.source = TaskSource::slack(ref);
    return t;
}

TaskItem github(TaskItem t, const QString& item) {
    GitHubRef ref;
    ref.itemId = item;
    ref.connectionID = u"gh"_s;
    t.source = TaskSource::github(ref);
    return t;
}

// Stands in for the calendar's search for free time. It gives back whatever a test put in answer,
// without looking at the question, and keeps the question as text so that a test can compare it.
class Slots final : public ports::FreeSlots {
public:
    // Keeps its value from one test to the next, as init() clears asked alone. A test that depends
    // on the slot sets it before the move.
    QDateTime answer;
    QStringList asked;
    QDateTime nextFreeSlot(const QDateTime& day, int duration, std::optional<QUuid> ignoring) override {
        // The last part is 1 when a task id to ignore was passed and 0 when not. The id itself is
        // left out, because fixture ids differ from run to run and could not be compared with
        // fixed text.
        asked << u"%1 %2 %3"_s.arg(day.toString(Qt::ISODate)).arg(duration).arg(ignoring.has_value());
        return answer;
    }
};

using Change = std::function<void(TaskStore&, const QList<TaskItem>&)>;

}  // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each row
// starts with a new store and a clock standing at kNow. Time moves only when a test advances the
// clock, which makes the checks on stamps and highlights exact.
class TestTaskStore : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // The store is given plain pointers to m_clock and m_slots. Members are destroyed in reverse
    // order, so m_store has to stay declared after them and after m_data to go first.
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    Slots m_slots;
    std::unique_ptr<AppStore> m_store;

    // Valid only between init() and cleanup(), as it dereferences the current store.
    TaskStore& tasks() { return *m_store->taskStorePart(); }
    // Reads the task afresh by id, so an old copy will do as the argument and the result shows
    // what the store holds now. The task must be in the store, because the result of the look-up
    // is dereferenced unchecked.
    TaskItem stored(const TaskItem& t) { return *tasks().task(t.id); }

private slots:
    // One zone for the whole run. The checks on day borders, minutes into a day and clock changes
    // hold for Berlin and would depend on the machine's own zone without it.
    void initTestCase() { m_zone.emplace("Europe/Berlin"); }
    void cleanupTestCase() { m_zone.reset(); }

    // The order matters: the scratch data comes first and the clock exists before the store takes
    // its pointer. cleanup() has already destroyed the last store, so replacing the clock leaves
    // nobody pointing at the old one.
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(kNow);
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get(), .ports = {.freeSlots = &m_slots}});
        m_slots.asked.clear();
    }

    // The store goes before the scratch data, the reverse of init(). The clock stays until the
    // next init() replaces it.
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    // ---- creating -----------------------------------------------------------------------------------

    void addTask_data() {
        // An empty stored title means that addTask() must refuse and create nothing.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("someday");
        QTest::newRow("trimmed") << u"  Write report \n"_s << u"inbox"_s << u"Write report"_s << false;
        QTest::newRow("blank") << u"  \n "_s << u"inbox"_s << QString() << false;
        QTest::newRow("in Someday") << u"Read"_s << u"someday"_s << u"Read"_s << true;
        // Trash and completed are states of a task, not places to create one. The request still
        // succeeds, and the test checks that completedAt and deletedAt stay unset.
        QTest::newRow("in the trash: an ordinary task") << u"Read"_s << u"trashed"_s << u"Read"_s << false;
        QTest::newRow("in the completed list: an ordinary task") << u"Read"_s << u"completed"_s << u"Read"_s << false;
        QTest::newRow("no list") << u"Read"_s << QString() << u"Read"_s << false;
    }

    void addTask() {
        QFETCH(QString, title);
        QFETCH(QString, list);
        // Hides the helper stored() inside this function: here it is the expected title. Several
        // other tests use the same name for a column.
        QFETCH(QString, stored);
        QFETCH(bool, someday);
        AppSettings settings = m_store->settings();
        // Set explicitly, so that the 45 checked below can be traced to this setting and not to a
        // built-in default.
        settings.defaultTaskDuration = 45;
        m_store->setSettings(settings);

        const std::optional<TaskItem> made = tasks().addTask(title, json::fromRawValue<SidebarItem>(list));
        if (stored.isEmpty()) {
            QVERIFY(!made);
            QVERIFY(m_store->tasks().isEmpty());
            return;
        }
        QVERIFY(made);
        QCOMPARE(m_store->tasks(), QList<TaskItem>{*made});
        QCOMPARE(made->title, stored);
        QCOMPARE(made->isSomeday, someday);
        QCOMPARE(made->durationMinutes, 45);
        // A new task is numbered by its creation time in seconds, 1741078800 for kNow. That is far
        // above the minute counts of schedule() and the small indexes of move(), so it sorts after
        // such tasks where the number decides.
        QCOMPARE(made->sortOrder, double(kNow.toSecsSinceEpoch()));
        QCOMPARE(made->createdAt, kNow);
        QCOMPARE(made->source.kind(), TaskSource::Kind::local);
        QVERIFY(!made->completedAt && !made->deletedAt && !made->scheduledStart && !made->dueDate);
        QCOMPARE(tasks().createdTaskID(), made->id);
    }

    void addingTheSameIdAgainGivesTheFirstTask() {
        const QUuid id = QUuid::createUuid();
        const TaskItem first = *tasks().addTask(u"First"_s, std::nullopt, id);
        // Runs past the first task's one-second highlight before the spy is set up. Otherwise the
        // end of that highlight could be counted as a signal from the second call.
        m_clock->advance(2s);
        const qint64 version = m_store->tasksVersion();
        QSignalSpy marked(&tasks(), &TaskStore::createdTaskIDChanged);
        // A repeated id makes the call harmless to retry: it hands back the task already there,
        // with the title First, writes nothing and starts no new highlight.
        QCOMPARE(*tasks().addTask(u"Second"_s, std::nullopt, id), first);
        QCOMPARE(m_store->tasksVersion(), version);
        QCOMPARE(marked.count(), 0);
    }

    // Each highlight is an id that a timer clears after a second. The timeline is A at 0 ms, B at
    // 600 ms, A's timer at 1000 ms and B's at 1600 ms. A timer that cleared the id without
    // comparing it would cut B's highlight to 400 ms.
    void highlightsLastASecond() {
        const TaskItem a = *tasks().addTask(u"A"_s);
        m_clock->advance(600ms);
        const TaskItem b = *tasks().addTask(u"B"_s);
        // A's timer finds B's id and leaves it.
        m_clock->advance(400ms);
        QCOMPARE(tasks().createdTaskID(), b.id);
        m_clock->advance(600ms);
        QCOMPARE(tasks().createdTaskID(), std::nullopt);

        // Called without the optional arguments, schedule() marks the task as landed when its
        // start changes. This highlight is separate from the one for created tasks and lasts as
        // long.
        tasks().schedule(a, at("2025-03-05T09:00:00+01:00"));
        QCOMPARE(tasks().landedTaskID(), a.id);
        m_clock->advance(1s);
        QCOMPARE(tasks().landedTaskID(), std::nullopt);
    }

    // ---- changing -------------------------------------------------------------------------------------

    void updateOnlyWritesAChange() {
        const TaskItem t = *tasks().addTask(u"A"_s);
        // Moves the clock away from the creation time, so the updatedAt check below can tell a new
        // stamp from the one the task was made with.
        m_clock->advance(1min);
        const qint64 version = m_store->tasksVersion();
        // An equal task must not raise the version, since that would announce a change to
        // everything that watches it.
        tasks().update(t);
        QCOMPARE(m_store->tasksVersion(), version);
        TaskItem renamed = t;
        renamed.title = u"B"_s;
        tasks().update(renamed);
        QCOMPARE(stored(t).title, u"B"_s);
        // The copy passed in still carried its old stamp, so this one was set by update() itself.
        QCOMPARE(stored(t).updatedAt, m_clock->now());
        // A task that is not stored changes nothing.
        tasks().update(task(u"stranger"_s));
        QCOMPARE(m_store->tasks().size(), 1);
    }

    void schedule() {
        TaskItem t = task(u"A"_s, 5);
        t.isSomeday = true;
        t.durationMinutes = 25;
        m_store->setTasks({t});
        // The missing duration keeps the task's 25 minutes, and the final true keeps the landing
        // highlight from being set. The number becomes the start's minutes into its day: 14 * 60 +
        // 30 = 870.
        tasks().schedule(t, at("2025-03-05T14:30:00+01:00"), std::nullopt, true);
        QCOMPARE(stored(t).sortOrder, 870.0);
        QCOMPARE(stored(t).durationMinutes, 25);
        QVERIFY(!stored(t).isSomeday);
        QCOMPARE(tasks().landedTaskID(), std::nullopt);

        // Again at the same time: no landing, but the rest is written again.
        TaskItem again = stored(t);
        // Spoils the number and the Someday flag but leaves the start as it is, so the next call
        // has something to repair without moving the task.
        again.isSomeday = true;
        again.sortOrder = 1;
        m_store->setTasks({again});
        m_clock->advance(1min);
        // The highlight is allowed this time, yet none appears because the start is the same. The
        // copy passed in has no start at all, so the comparison has to be with the stored task.
        tasks().schedule(t, at("2025-03-05T14:30:00+01:00"), 50, false);
        QCOMPARE(tasks().landedTaskID(), std::nullopt);
        QCOMPARE(stored(t).sortOrder, 870.0);
        QVERIFY(!stored(t).isSomeday);
        QCOMPARE(stored(t).durationMinutes, 50);
        QCOMPARE(stored(t).updatedAt, m_clock->now());
    }

    // Scheduling numbers a task by real minutes into its day, so the two 2:30s
    // of the night the clocks go back (Berlin, 26 October 2025) stay apart and
    // in the order they happen.
    void scheduleNumbersTheDayInRealMinutes_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<double>("sortOrder");
        QTest::newRow("an ordinary afternoon") << at("2025-03-05T14:30:00+01:00") << 870.0;
        QTest::newRow("seconds are dropped") << at("2025-03-05T14:30:59+01:00") << 870.0;
        // Midnight that day is still at +02:00, so this is two and a half hours in: 150.
        QTest::newRow("the first 2:30") << at("2025-10-26T02:30:00+02:00") << 150.0;
        QTest::newRow("the first 2:45") << at("2025-10-26T02:45:00+02:00") << 165.0;
        // The clock time of the first 2:30, but an hour later in real time: 150 + 60 = 210.
        // Reading hours and minutes off the clock would give 150 for both.
        QTest::newRow("the second 2:30") << at("2025-10-26T02:30:00+01:00") << 210.0;
        QTest::newRow("after the repeated hour") << at("2025-10-26T03:00:00+01:00") << 240.0;
        // The clock jumps from 2:00 to 3:00 on this night, so just two real hours have passed
        // since midnight: 120, not 180.
        QTest::newRow("after the skipped hour") << at("2025-03-30T03:00:00+02:00") << 120.0;
    }
    // Starts from number 5, which no row expects, so a start that was not numbered would show.
    void scheduleNumbersTheDayInRealMinutes() {
        QFETCH(QDateTime, start);
        const TaskItem t = task(u"A"_s, 5);
        m_store->setTasks({t});
        tasks().schedule(t, start, std::nullopt, true);
        QTEST(stored(t).sortOrder, "sortOrder");
    }

    // Planned in the other order, the two 2:30s list as they happen.
    void theTwoTwoThirtiesListInTheirOrder() {
        // The starting numbers 1, 2, 3 are the reverse of the expected order. Scheduling turns
        // them into 210, 165 and 150, and the list sorts by those within the day.
        const TaskItem second = task(u"second 2:30"_s, 1);
        const TaskItem firstQuarter = task(u"first 2:45"_s, 2);
        const TaskItem first = task(u"first 2:30"_s, 3);
        m_store->setTasks({second, firstQuarter, first});
        tasks().schedule(second, at("2025-10-26T02:30:00+01:00"), std::nullopt, true);
        tasks().schedule(firstQuarter, at("2025-10-26T02:45:00+02:00"), std::nullopt, true);
        tasks().schedule(first, at("2025-10-26T02:30:00+02:00"), std::nullopt, true);
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)),
                 (QStringList{u"first 2:30"_s, u"first 2:45"_s, u"second 2:30"_s}));
    }

    void planStates_data() {
        // Each row carries the call to make as a function, so the three operations share one body
        // and differ just in the flags they leave.
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<bool>("someday");
        QTest::addColumn<bool>("hasDue");
        // unschedule() keeps the task as a Someday one, while unplan() takes it out of Someday
        // too. Both keep the due date, which setSomeday() drops.
        QTest::newRow("unschedule") << Change([](TaskStore& s, const QList<TaskItem>& t) { s.unschedule(t.first()); })
                                    << false << true << true;
        QTest::newRow("unplan") << Change([](TaskStore& s, const QList<TaskItem>& t) { s.unplan(t.first()); }) << false
                                << false << true;
        QTest::newRow("Someday") << Change([](TaskStore& s, const QList<TaskItem>& t) { s.setSomeday(t.first()); })
                                 << false << true << false;
    }

    void planStates() {
        QFETCH(Change, change);
        QFETCH(bool, hasStart);
        QFETCH(bool, someday);
        QFETCH(bool, hasDue);
        // The number 7 must outlast all three changes: taking a task off the calendar does not
        // renumber it, unlike scheduling it.
        TaskItem t = scheduled(task(u"A"_s, 7), kNow);
        t.isSomeday = true;  // as update() may leave it
        t.dueDate = kNow.addDays(3);
        m_store->setTasks({t});
        change(tasks(), {t});
        QCOMPARE(stored(t).scheduledStart.has_value(), hasStart);
        QCOMPARE(stored(t).isSomeday, someday);
        QCOMPARE(stored(t).dueDate.has_value(), hasDue);
        QCOMPARE(stored(t).sortOrder, 7.0);
    }

    // ---- work-tool look-ups -----------------------------------------------------------------------------

    void taskForWork_data() {
        QTest::addColumn<QList<TaskItem>>("stored");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("also");
        QTest::addColumn<QString>("found");

        // Carries the same issue-1 as the open task further down, and is stored ahead of it. A
        // look-up that stopped at the first match would find this one.
        TaskItem done = linear(task(u"done"_s));
        done.isCompleted = true;
        TaskItem trashed = linear(task(u"trashed"_s));
        trashed.deletedAt = kNow;
        TaskItem keyed = task(u"keyed"_s);
        // The work key is kind and id joined by a colon. It sits beside the source, so a task
        // whose source is still local can be found by it.
        keyed.work = u"github:gh-7"_s;
        // Fireflies items are held in a field of their own and the source stays local, so matching
        // by source kind would miss them.
        TaskItem fireflies = task(u"fireflies"_s);
        FirefliesRef item;
        item.connectionID = u"ff"_s;
        item.itemId = u"item-3"_s;
        fireflies.fireflies = item;
        QTest::newRow("never a completed or trashed task")
            << QList{done, trashed} << u"linear"_s << u"issue-1"_s << QStringList() << QString();
        QTest::newRow("by Linear issue") << QList{done, linear(task(u"open"_s))} << u"linear"_s << u"issue-1"_s
                                         << QStringList() << u"open"_s;
        // The ids in also are tried as further names for the same work: issue-1 matches nothing
        // here, issue-9 does.
        QTest::newRow("by another id") << QList{linear(task(u"open"_s), std::nullopt, u"issue-9"_s)} << u"linear"_s
                                       << u"issue-1"_s << QStringList{u"issue-9"_s} << u"open"_s;
        QTest::newRow("kinds must match")
            << QList{linear(task(u"open"_s))} << u"github"_s << u"issue-1"_s << QStringList() << QString();
        QTest::newRow("by work key, even for a local task")
            << QList{keyed} << u"github"_s << u"gh-7"_s << QStringList() << u"keyed"_s;
        QTest::newRow("by GitHub item") << QList{github(task(u"pr"_s), u"gh-2"_s)} << u"github"_s << u"gh-2"_s
                                        << QStringList() << u"pr"_s;
        QTest::newRow("by Fireflies item")
            << QList{fireflies} << u"fireflies"_s << u"item-3"_s << QStringList() << u"fireflies"_s;
        QTest::newRow("by Slack message") << QList{slack(task(u"msg"_s), u"C1"_s, u"17.5"_s)} << u"slack"_s
                                          << u"T1:C1:17.5"_s << QStringList() << u"msg"_s;
        QTest::newRow("a Slack id of two parts matches nothing")
            << QList{slack(task(u"msg"_s), u"C1"_s, u"17.5"_s)} << u"slack"_s << u"C1:17.5"_s << QStringList()
            << QString();
    }

    void taskForWork() {
        QFETCH(QList<TaskItem>, stored);
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QStringList, also);
        QFETCH(QString, found);
        m_store->setTasks(stored);
        const std::optional<TaskItem> t = tasks().taskForWork(kind, id, also);
        // No task counts as an empty title, so rows that expect nothing can share this comparison.
        QCOMPARE(t ? t->title : QString(), found);
    }

    // A reference naming a connection that is gone, or naming none, gets the first in the list.
    // The result is empty only when there are no connections, so callers have to check it.
    void linearConnectionFallsBackToTheFirst() {
        LinearConnection a;
        a.id = u"a"_s;
        LinearConnection b;
        b.id = u"b"_s;
        m_store->setLinearConnections({a, b});
        LinearRef ref;
        ref.connectionID = u"b"_s;
        QCOMPARE(tasks().linearConnection(ref)->id, u"b"_s);
        ref.connectionID = u"removed"_s;
        QCOMPARE(tasks().linearConnection(ref)->id, u"a"_s);
        ref.connectionID.reset();
        QCOMPARE(tasks().linearConnection(ref)->id, u"a"_s);
        m_store->setLinearConnections({});
        QVERIFY(!tasks().linearConnection(ref));
    }

    // ---- lists ------------------------------------------------------------------------------------------

    void lists_data() {
        QTest::addColumn<QList<TaskItem>>("stored");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");

        TaskItem someday = task(u"someday"_s, 1);
        someday.isSomeday = true;
        TaskItem justDone = task(u"just done"_s, 2);
        justDone.isCompleted = true;
        justDone.completedAt = kNow;
        // A fixed id, because lists() has to name the lingering task without seeing how the row
        // was built.
        justDone.id = QUuid(u"{00000000-0000-0000-0000-00000000000a}"_s);
        TaskItem doneEarlier = task(u"done earlier"_s, 3);
        doneEarlier.isCompleted = true;
        doneEarlier.completedAt = kNow.addDays(-1);
        TaskItem doneUndated = task(u"done undated"_s, 4);
        doneUndated.isCompleted = true;
        TaskItem binned = task(u"binned"_s);
        binned.deletedAt = kNow.addDays(-2);
        TaskItem binnedLater = task(u"binned later"_s);
        binnedLater.deletedAt = kNow;
        // Both completed and trashed: the deletion wins, so the task shows in the trash and not
        // among the completed ones.
        binnedLater.isCompleted = true;
        // Stored out of order on purpose. The inbox sorts it by number: someday 1, just done 2,
        // local 9, linear 99. The two other completed tasks are left out because they do not
        // linger.
        const QList<TaskItem> mix{task(u"local"_s, 9), someday, justDone,    doneEarlier,
                                  doneUndated,         binned,  binnedLater, linear(task(u"linear"_s, 99))};

        QTest::newRow("inbox: every open task, the lingering one too")
            << mix << u"inbox"_s << QStringList{u"someday"_s, u"just done"_s, u"local"_s, u"linear"_s};
        QTest::newRow("someday") << mix << u"someday"_s << QStringList{u"someday"_s};
        QTest::newRow("linear") << mix << u"linear"_s << QStringList{u"linear"_s};
        // The lingering task is in this list as well as in the inbox, so the two lists overlap for
        // as long as it lingers.
        QTest::newRow("completed: newest first, undated last")
            << mix << u"completed"_s << QStringList{u"just done"_s, u"done earlier"_s, u"done undated"_s};
        QTest::newRow("trashed: newest first") << mix << u"trashed"_s << QStringList{u"binned later"_s, u"binned"_s};

        const QDateTime tue9 = at("2025-03-04T09:00:00+01:00");
        const QDateTime tue16 = at("2025-03-04T16:00:00+01:00");
        // The due date gives the Linear task a day to sort by, and tasks with a day come before
        // those without. That outweighs the numbers, 50 against 0.
        QTest::newRow("a Linear issue due next week comes before a local task")
            << QList{task(u"local"_s, 0), linear(task(u"due"_s, 50), kNow.addDays(7))} << u"inbox"_s
            << QStringList{u"due"_s, u"local"_s};
        // The day is compared first and the number second. The time of day has no say, which lets
        // a manual order hold within a day.
        QTest::newRow("one day's tasks by their numbers, not their times")
            << QList{scheduled(task(u"at 16"_s, 1), tue16), scheduled(task(u"at 9"_s, 2), tue9)} << u"inbox"_s
            << QStringList{u"at 16"_s, u"at 9"_s};
        // The numbers alone would give loose 0, wed 5, tue 9, so this order can come only from the
        // days.
        QTest::newRow("scheduled days first, earlier days first")
            << QList{task(u"loose"_s, 0), scheduled(task(u"wed"_s, 5), tue9.addDays(1)),
                     scheduled(task(u"tue"_s, 9), tue9)}
            << u"inbox"_s << QStringList{u"tue"_s, u"wed"_s, u"loose"_s};
        QTest::newRow("a due date of a local task plays no part") << QList{task(u"b"_s, 2),
                                                                           [&] {
                                                                               TaskItem t = task(u"a"_s, 3);
                                                                               // If this date counted as it does for a Linear task,
                                                                               // a would come first in spite of its higher number.
                                                                               t.dueDate = kNow;
                                                                               return t;
                                                                           }()}
                                                                  << u"inbox"_s << QStringList{u"b"_s, u"a"_s};
    }

    void lists() {
        QFETCH(QList<TaskItem>, stored);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        m_store->setTasks(stored);
        tasks().setLingeringCompleted({QUuid(u"{00000000-0000-0000-0000-00000000000a}"_s)});
        QCOMPARE(titles(tasks().tasks(*json::fromRawValue<SidebarItem>(list))), expected);
    }

    // Reads the inbox before and after each change, so a list kept from an earlier read would fail
    // the next check. Clearing the lingering set has to take the task out again.
    void listsFollowTheTasksAndTheLingeringSet() {
        TaskItem done = task(u"done"_s, 1);
        done.isCompleted = true;
        m_store->setTasks({task(u"open"_s, 0), done});
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)), QStringList{u"open"_s});
        tasks().setLingeringCompleted({done.id});
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)), (QStringList{u"open"_s, u"done"_s}));
        tasks().setLingeringCompleted({});
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)), QStringList{u"open"_s});
        m_store->setTasks({task(u"new"_s, 0)});
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)), QStringList{u"new"_s});
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("title or notes, any case, spaces trimmed")
            << u"  report\t"_s << u"inbox"_s << QStringList{u"Weekly Report"_s, u"Call"_s};
        // Spaces and tabs are cut from the ends but a line break stays part of the query, and no
        // title or note contains it.
        QTest::newRow("a line break is not trimmed") << u"report\n"_s << u"inbox"_s << QStringList();
        QTest::newRow("empty") << u"   "_s << u"inbox"_s << QStringList{u"Weekly Report"_s, u"Call"_s, u"Other"_s};
        // Done has the word in neither title nor notes and is listed all the same.
        QTest::newRow("the completed list is not narrowed") << u"report"_s << u"completed"_s << QStringList{u"Done"_s};
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        TaskItem call = task(u"Call"_s, 2);
        // The word is in the notes alone, so Call is found only if notes are searched too.
        call.notes = u"about the report"_s;
        TaskItem done = task(u"Done"_s, 4);
        done.isCompleted = true;
        m_store->setTasks({task(u"Weekly Report"_s, 1), call, task(u"Other"_s, 3), done});
        tasks().setSearchQuery(query);
        QCOMPARE(titles(tasks().searchedTasks(*json::fromRawValue<SidebarItem>(list))), expected);
    }

    void sourceFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << u"all"_s
                             << QStringList{u"local"_s, u"fireflies"_s, u"linear"_s, u"slack"_s, u"github"_s};
        QTest::newRow("local keeps Fireflies action items") << u"local"_s << QStringList{u"local"_s, u"fireflies"_s};
        QTest::newRow("linear") << u"linear"_s << QStringList{u"linear"_s};
        QTest::newRow("slack") << u"slack"_s << QStringList{u"slack"_s};
        QTest::newRow("github") << u"github"_s << QStringList{u"github"_s};
    }

    void sourceFilter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        TaskItem fireflies = task(u"fireflies"_s);
        FirefliesRef item;
        item.itemId = u"1"_s;
        fireflies.fireflies = item;
        // The list is passed in directly and never stored: the filter works on what it is given
        // and keeps its order.
        const QList<TaskItem> all{task(u"local"_s), fireflies, linear(task(u"linear"_s)),
                                  slack(task(u"slack"_s), u"C"_s, u"1"_s), github(task(u"github"_s), u"g"_s)};
        tasks().setSourceFilter(*json::fromRawValue<TaskSourceFilter>(filter));
        QCOMPARE(titles(tasks().applyingSourceFilter(all)), expected);
    }

    // ---- manual order -------------------------------------------------------------------------------------

    void move_data() {
        // Index of the dragged task in A, B, C, D. The numbers column follows this storage order,
        // not the resulting list order.
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<double>>("numbers");
        // The new order is numbered from 0: B 0, C 1, A 2, D 3. Read in storage order that is 2,
        // 0, 1, 3.
        QTest::newRow("down: after the target")
            << 0 << 2 << QString() << QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s} << QList<double>{2, 0, 1, 3};
        QTest::newRow("up: before the target")
            << 3 << 1 << QString() << QStringList{u"A"_s, u"D"_s, u"B"_s, u"C"_s} << QList<double>{0, 2, 3, 1};
        QTest::newRow("onto itself: nothing")
            << 1 << 1 << QString() << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << QList<double>{10, 11, 12, 13};
        // Searching "x" shows A, C and D: B keeps its number.
        QTest::newRow("with a search, only the shown tasks")
            << 3 << 0 << u"x"_s << QStringList{u"D"_s, u"A"_s, u"C"_s, u"B"_s} << QList<double>{1, 11, 2, 0};
        QTest::newRow("a task the search hides is not moved")
            << 1 << 0 << u"x"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << QList<double>{10, 11, 12, 13};
    }

    void move() {
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(QString, query);
        QFETCH(QStringList, order);
        QFETCH(QList<double>, numbers);
        // Numbers from 10 up cannot be mistaken for the new ones, which start at 0, so a task that
        // was not renumbered stands out.
        QList<TaskItem> all{task(u"A"_s, 10), task(u"B"_s, 11), task(u"C"_s, 12), task(u"D"_s, 13)};
        // The notes make A, C and D match the search for x. B has it neither in its title nor in
        // its notes.
        for (TaskItem& t : all)
            if (t.title != u"B"_s) t.notes = u"x"_s;
        m_store->setTasks(all);
        tasks().setSearchQuery(query);
        // With the final false a drag changes the order alone. moveToTheTargetsDay passes true,
        // which lets it change the day as well.
        tasks().move(all.at(dragged), all.at(target), SidebarItem::inbox, false);
        // Ends the search before reading the result, so the hidden task takes part in the order
        // that is checked.
        tasks().setSearchQuery(QString());
        QCOMPARE(titles(tasks().tasks(SidebarItem::inbox)), order);
        QList<double> stored;
        for (const TaskItem& t : m_store->tasks()) stored << t.sortOrder;
        QCOMPARE(stored, numbers);
    }

    void moveToTheTargetsDay_data() {
        QTest::addColumn<QList<TaskItem>>("stored");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("someday");

        const QDateTime tue1430 = at("2025-03-04T14:30:00+01:00");
        const QDateTime thu9 = at("2025-03-06T09:00:00+01:00");
        // Has a start and the Someday flag at once. Moving it onto a scheduled task has to clear
        // the flag.
        TaskItem someday = scheduled(task(u"dragged"_s, 0), tue1430);
        someday.isSomeday = true;
        QTest::newRow("to the target's day at its own time")
            << QList{someday, scheduled(task(u"target"_s, 1), thu9)} << u"2025-03-06T14:30:00+01:00"_s << false;
        // The dragged task takes on the target's lack of a day. It loses its start but does not
        // become a Someday task.
        QTest::newRow("onto an unscheduled task: off the calendar")
            << QList{scheduled(task(u"dragged"_s, 0), tue1430), task(u"target"_s, 1)} << QString() << false;
        // The dragged task has no time of its own to keep, so one is asked for, and the start is
        // the 11:15 that m_slots answers.
        QTest::newRow("unscheduled onto a scheduled task: the day's free slot")
            << QList{task(u"dragged"_s, 0), scheduled(task(u"target"_s, 1), thu9)} << u"2025-03-06T11:15:00+01:00"_s
            << false;
        // The target lies two days back. Taking over its day would plan the task in the past, so
        // it keeps Tuesday 14:30.
        QTest::newRow("onto an overdue task: only the order")
            << QList{scheduled(task(u"dragged"_s, 0), tue1430), scheduled(task(u"target"_s, 1), kNow.addDays(-2))}
            << u"2025-03-04T14:30:00+01:00"_s << false;
        // Across the spring change: 14:30 stays 14:30.
        QTest::newRow("across the clock change")
            << QList{scheduled(task(u"dragged"_s, 0), tue1430),
                     scheduled(task(u"target"_s, 1), at("2025-03-31T08:00:00+02:00"))}
            << u"2025-03-31T14:30:00+02:00"_s << false;
    }

    void moveToTheTargetsDay() {
        QFETCH(QList<TaskItem>, stored);
        QFETCH(QString, start);
        QFETCH(bool, someday);
        m_slots.answer = at("2025-03-06T11:15:00+01:00");
        m_store->setTasks(stored);
        tasks().move(stored.at(0), stored.at(1), SidebarItem::inbox, true);
        const TaskItem moved = *tasks().task(stored.at(0).id);
        // Writes the start with Berlin's offset for that very moment, +01:00 or +02:00, however
        // the date is held inside. That makes a wrong hour after the clock change visible in the
        // text. No start becomes an empty string.
        QCOMPARE(moved.scheduledStart
                     ? moved.scheduledStart->toOffsetFromUtc(moved.scheduledStart->toLocalTime().offsetFromUtc())
                           .toString(Qt::ISODate)
                     : QString(),
                 start);
        QCOMPARE(moved.isSomeday, someday);
        // The question is asked for midnight of the target's day, with 30 minutes and an id to
        // ignore. It is checked only for an unscheduled task dropped on a scheduled one, the one
        // case here that needs a slot.
        if (!stored.at(0).scheduledStart && stored.at(1).scheduledStart)
            QCOMPARE(m_slots.asked, QStringList{at("2025-03-06T00:00:00+01:00").toString(Qt::ISODate) + u" 30 1"_s});
    }

    void dueToday() {
        TaskItem overdue = scheduled(task(u"overdue"_s, 0), kNow.addDays(-1));
        TaskItem today = scheduled(task(u"today"_s, 1), at("2025-03-04T18:00:00+01:00"));
        TaskItem deadline = linear(task(u"deadline"_s, 2), at("2025-03-04T00:00:00+01:00"));
        TaskItem later = linear(task(u"later"_s, 3), at("2025-03-05T00:00:00+01:00"));
        // Due today like the Linear deadline, but left out, because a local task's due date does
        // not place it on a day.
        TaskItem localDue = task(u"local due"_s, 4);
        localDue.dueDate = at("2025-03-04T00:00:00+01:00");
        m_store->setTasks({overdue, today, deadline, later, localDue});
        QCOMPARE(titles(tasks().dueToday()), (QStringList{u"overdue"_s, u"today"_s, u"deadline"_s}));
    }

    // ---- the list model -------------------------------------------------------------------------------------

    void listModelFollowsTheListSearchAndFilter() {
        // Setting the source connects the model to the store's lists. Being filtered, it also
        // follows the source filter, as the first change below shows.
        TaskItem a = task(u"Alpha"_s, 0);
        TaskItem b = linear(task(u"Beta"_s, 1));
        m_store->setTasks({a, b});
        TaskListModel model;
        model.setSource(&tasks());
        model.setFiltered(true);
        QCOMPARE(model.rowCount(), 2);

        // Created before the filter changes, so it sees the removal. One signal means that the
        // model took out the single row that left.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        tasks().setSourceFilter(TaskSourceFilter::linear);
        // Keeps the event loop running until the count fits, so the model may catch up after the
        // setter has returned.
        QTRY_COMPARE(model.rowCount(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.get(0).value<TaskItem>().title, u"Beta"_s);

        tasks().setSourceFilter(TaskSourceFilter::all);
        // Both settings change before the wait. Lifting the filter brings Alpha back and the
        // search drops Beta, so row 0 turns from one into the other and the count ends at 1 again.
        tasks().setSearchQuery(u"alp"_s);
        QTRY_COMPARE(model.get(0).value<TaskItem>().title, u"Alpha"_s);
        QCOMPARE(model.rowCount(), 1);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        tasks().update([&] {
            TaskItem renamed = a;
            // The new title still matches alp, so the row stays where it is and the model reports
            // changed data, not a removal and an insertion.
            renamed.title = u"Alpha 2"_s;
            return renamed;
        }());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(model.rowCount(), 1);
    }
};

// Runs with a QCoreApplication, so no display is needed, yet there is an event loop for the
// waiting checks of the list model test.
QTEST_GUILESS_MAIN(TestTaskStore)
}  // namespace tst_TaskStore
#include "tst_TaskStore.moc"

// Task time blocks on the calendar: the decision for every task, writes that
// fail or find their event gone, the debounce and its "again" flag, blocks of
// tasks removed for good, and settings that arrive from another machine.

#include "WritesWorld.h"

#include "AsyncTest.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/DecimalText.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_TaskBlocks {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

// A fixed id lets the expected calls be written out as text, since the find and create lines end
// with it.
const QUuid kTaskID = QUuid::fromString(u"11111111-1111-1111-1111-111111111111"_s);
const QString kTaskText = kTaskID.toString(QUuid::WithoutBraces);
// An hour after the world's present. The expected calls print it as 10:00, which holds only while
// the time zone is UTC, as init() sets it.
const QDateTime kTen = kNow.addSecs(3600);

// Rebuilds the text the store keeps for a written block: start and end in seconds since 1970, then
// the title. For 30 minutes the end is the start plus 1800. A new time, length or title gives a
// different signature; new notes do not.
QString signature(const QDateTime& start, int minutes, const QString& title) {
    return DecimalText::secondsSince1970(start) + u'|' + DecimalText::secondsSince1970(start.addSecs(minutes * 60)) +
           u'|' + title;
}

// Scheduled for half an hour at kTen, with no block and no calendar choice of its own, so the
// settings decide about it until a test changes that.
TaskItem plannedTask(const QString& title = u"Write report"_s) {
    TaskItem t = TaskItem::created(kNow.addDays(-1));
    t.id = kTaskID;
    t.title = title;
    t.scheduledStart = kTen;
    t.durationMinutes = 30;
    return t;
}

// Takes the task by value, so one planned task can serve as the base for many rows. The three
// fields are set together because together they describe one written block.
TaskItem withBlock(TaskItem t, const QString& calendarKey, const QString& eventId, const QString& sig) {
    t.blockCalendarKey = calendarKey;
    t.blockEventId = eventId;
    t.blockSignature = sig;
    return t;
}

// "<calendar key> <event id> <signature>" of the task's block, or "none".
QString blockOf(const std::optional<TaskItem>& t) {
    if (!t) return u"gone"_s;
    // A block counts as "none" only when all three fields are unset. One that was cleared halfway
    // prints a dash for each missing part and so matches no expected text.
    if (!t->blockCalendarKey && !t->blockEventId && !t->blockSignature) return u"none"_s;
    return t->blockCalendarKey.value_or(u"-"_s) + u' ' + t->blockEventId.value_or(u"-"_s) + u' ' +
           t->blockSignature.value_or(u"-"_s);
}

struct Settings {
    bool blockAll = true;
    std::optional<QString> defaultKey;
};

}  // namespace

// Time moves only when a test advances it, and writer calls stay open until answer() settles them.
// The usual order is therefore: request a pass, advance past the quiet time, answer each call,
// then wait with passDone().
class TestTaskBlocks : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }
    // Refers into the current world, so it must not be used after cleanup() has destroyed that
    // world.
    TaskStore& tasks() { return *w().store->taskStorePart(); }

    // Changes the two block settings and keeps the rest. In a loaded store a changed setting
    // requests a pass by itself, so tests that need a quiet setup call this while the store is not
    // loaded.
    void setBlocking(bool all, std::optional<QString> key = kPrimary) {
        AppSettings s = w().store->settings();
        s.blockCalendarForTasks = all;
        s.taskBlockCalendarKey = key;
        w().store->setSettings(s);
    }

    // Settles each waiting writer call in turn with the next answer: "ok",
    // "ok <event id>" for a create, or "fail <status>".
    bool answer(const QStringList& answers) {
        for (const QString& a : answers) {
            // A pass sends its next call only after the previous one was answered, so each answer
            // waits for a call to appear. False means that the pass made fewer calls than the test
            // has answers for.
            if (!settle([&] { return !w().writers.calls.pending().isEmpty(); })) return false;
            if (a.startsWith(u"fail "_s)) {
                // "fail 404" gives status 404: the number starts after the five characters of
                // "fail ".
                w().writers.calls.fail(QString(), APIError::http(a.mid(5).toInt(), u"nope"_s));
            } else if (a.startsWith(u"ok "_s)) {
                // "ok ev9" hands over the id "ev9". To a look-up this means an event was found, to
                // a create it is the new event's id.
                w().writers.calls.complete(QString(), a.mid(3));
            } else {
                // A plain "ok" carries no id. As the answer to a look-up it means that no block
                // exists yet, which is why a create follows it.
                w().writers.calls.complete();
            }
        }
        return true;
    }

    // Also true when no pass was ever started, so the clock has to be advanced past the quiet time
    // first. Between a pass and its requested repeat the store still reports reconciling, so this
    // waits for both.
    bool passDone() {
        return settle([&] { return !tasks().isReconcilingBlocks(); });
    }

private slots:
    void init() {
        // The zone comes first, so that the world and the times it prints are in UTC from the
        // start.
        m_zone.emplace("UTC");
        m_world = std::make_unique<World>();
        // Calendar polls settle by themselves; only writer calls need an answer from the test.
        // Without this a pass would wait for its poll and passDone() would fail.
        w().poller.calls.answerAtOnce();
        // The calendars come with the feed: publishing after a block change keeps them.
        w().feed.setMirror({}, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QCOMPARE(w().store->calendars().size(), World::calendars().size());
        // Switched on last, when the calendars are in place. Changes made while the store is not
        // loaded start no pass, which the tests use to arrange their tasks and settings.
        w().store->setHasLoaded(true);
    }
    void cleanup() {
        // The world goes before the time zone, the reverse of init(), so it is torn down under the
        // zone it was built in.
        m_world.reset();
        m_zone.reset();
    }

    // ---- the decision for one task ------------------------------------------------------------

    void decision_data() {
        // "answers" holds one reply for each expected writer call, in order. "calls" is the
        // complete log, so an extra or missing request fails the row. "polls" lists the calendar
        // reads after the writes; rows whose write failed expect none.
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<bool>("blockAll");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("polls");

        const QString sig = signature(kTen, 30, u"Write report"_s);
        // Differs from sig in the title alone. A block carrying it is out of date and has to be
        // rewritten, unless the task is completed.
        const QString oldSig = signature(kTen, 30, u"Draft report"_s);
        const TaskItem planned = plannedTask();
        const TaskItem blocked = withBlock(planned, kPrimary, u"ev1"_s, sig);
        const QString create = u"create block primary Write report 10:00-10:30 "_s + kTaskText;
        const QString createTeam = u"create block team Write report 10:00-10:30 "_s + kTaskText;
        const QString update = u"update block primary ev1 Write report 10:00-10:30"_s;
        const QString del = u"delete block primary ev1"_s;
        const QString find = u"find block primary "_s + kTaskText;
        const QString findTeam = u"find block team "_s + kTaskText;
        const QString poll = u"poll google ann@acme.com primary"_s;
        const QString retry = TaskStore::kBlockRetryText;

        TaskItem completedBlocked = withBlock(planned, kPrimary, u"ev1"_s, oldSig);
        completedBlocked.isCompleted = true;
        TaskItem completedElsewhere = withBlock(planned, kPrimary, u"ev1"_s, sig);
        completedElsewhere.isCompleted = true;
        // The block is in the primary calendar while the choice names the team's, so the block is
        // in the wrong place although its signature is current.
        completedElsewhere.blockCalendarChoice = kTeam;
        TaskItem movedToTeam = blocked;
        movedToTeam.blockCalendarChoice = kTeam;
        TaskItem readOnlyChoice = planned;
        // Ann can read this calendar but not write to it, so the choice cannot be followed.
        readOnlyChoice.blockCalendarChoice = kShared;
        TaskItem optedOut = blocked;
        optedOut.blockOnCalendar = false;
        TaskItem optedIn = planned;
        optedIn.blockOnCalendar = true;
        TaskItem trashed = blocked;
        trashed.deletedAt = kNow;
        TaskItem unscheduled = blocked;
        unscheduled.scheduledStart.reset();
        TaskItem longer = blocked;
        longer.durationMinutes = 45;
        TaskItem notesOnly = blocked;
        // Notes are not part of the signature, so this task still matches its block.
        notesOnly.notes = u"more"_s;

        // The look-up comes first and finds nothing, then the create returns ev9. The task ends up
        // with the calendar, that id and the current signature.
        QTest::newRow("a planned task gets a block in the default calendar")
            << planned << true << QStringList{u"ok"_s, u"ok ev9"_s} << QStringList{find, create}
            << kPrimary + u" ev9 "_s + sig << "" << QStringList{poll};
        QTest::newRow("its own choice blocks with the setting off")
            << optedIn << false << QStringList{u"ok"_s, u"ok ev9"_s} << QStringList{find, create}
            << kPrimary + u" ev9 "_s + sig << "" << QStringList{poll};
        // The look-up goes by the task's id and finds ev5. That event is updated and its id
        // stored, where a create would have put a second block beside it.
        QTest::newRow("a block another machine made is taken over, not doubled")
            << planned << true << QStringList{u"ok ev5"_s, u"ok"_s}
            << QStringList{find, u"update block primary ev5 Write report 10:00-10:30"_s} << kPrimary + u" ev5 "_s + sig
            << "" << QStringList{poll};
        // After a failed look-up it is unknown whether a block exists. Creating one could double
        // it, so the pass stops here, reports the error and leaves the work to a retry.
        QTest::newRow("a failed look-up creates nothing")
            << planned << true << QStringList{u"fail 500"_s} << QStringList{find} << "none"
            << TaskStore::kBlockRetryText << QStringList();
        QTest::newRow("unchanged: no request")
            << blocked << true << QStringList() << QStringList() << kPrimary + u" ev1 "_s + sig << "" << QStringList();
        QTest::newRow("notes only: no request") << notesOnly << true << QStringList() << QStringList()
                                                << kPrimary + u" ev1 "_s + sig << "" << QStringList();
        QTest::newRow("a renamed task rewrites its block")
            << withBlock(planned, kPrimary, u"ev1"_s, oldSig) << true << QStringList{u"ok"_s} << QStringList{update}
            << kPrimary + u" ev1 "_s + sig << "" << QStringList{poll};
        QTest::newRow("a longer task rewrites its block")
            << longer << true << QStringList{u"ok"_s}
            << QStringList{u"update block primary ev1 Write report 10:00-10:45"_s}
            << kPrimary + u" ev1 "_s + signature(kTen, 45, u"Write report"_s) << "" << QStringList{poll};
        QTest::newRow("the setting off deletes the block")
            << blocked << false << QStringList{u"ok"_s} << QStringList{del} << "none"
            << "" << QStringList{poll};
        QTest::newRow("the task's own no deletes the block")
            << optedOut << true << QStringList{u"ok"_s} << QStringList{del} << "none"
            << "" << QStringList{poll};
        QTest::newRow("a trashed task loses its block")
            << trashed << true << QStringList{u"ok"_s} << QStringList{del} << "none"
            << "" << QStringList{poll};
        QTest::newRow("an unscheduled task loses its block")
            << unscheduled << true << QStringList{u"ok"_s} << QStringList{del} << "none"
            << "" << QStringList{poll};
        // The signature is outdated, yet nothing is sent: a completed task's block stays as a
        // record of how it was planned.
        QTest::newRow("a completed task keeps its block as written")
            << completedBlocked << true << QStringList() << QStringList() << kPrimary + u" ev1 "_s + oldSig << ""
            << QStringList();
        QTest::newRow("a completed task moved to another calendar only loses its block")
            << completedElsewhere << true << QStringList{u"ok"_s} << QStringList{del} << "none"
            << "" << QStringList{poll};
        // The old block goes before the team calendar is searched, and only then is the new one
        // made. Both calendars changed, so one poll names both.
        QTest::newRow("another calendar: delete, then create there")
            << movedToTeam << true << QStringList{u"ok"_s, u"ok"_s, u"ok ev7"_s}
            << QStringList{del, findTeam, createTeam} << kTeam + u" ev7 "_s + sig << ""
            << QStringList{u"poll google ann@acme.com primary,team"_s};
        QTest::newRow("a choice Ann cannot write falls back to the default")
            << readOnlyChoice << true << QStringList{u"ok"_s, u"ok ev9"_s} << QStringList{find, create}
            << kPrimary + u" ev9 "_s + sig << "" << QStringList{poll};
        // A 404 on the update is no error for the user: the event is simply gone. The task is then
        // handled like one without a block, with a look-up and a create, and no retry is
        // requested.
        QTest::newRow("a block deleted on the calendar (404) is made again")
            << withBlock(planned, kPrimary, u"ev1"_s, oldSig) << true
            << QStringList{u"fail 404"_s, u"ok"_s, u"ok ev2"_s} << QStringList{update, find, create}
            << kPrimary + u" ev2 "_s + sig << "" << QStringList{poll};
        QTest::newRow("a block gone (410) is made again")
            << withBlock(planned, kPrimary, u"ev1"_s, oldSig) << true
            << QStringList{u"fail 410"_s, u"ok"_s, u"ok ev2"_s} << QStringList{update, find, create}
            << kPrimary + u" ev2 "_s + sig << "" << QStringList{poll};
        // The old signature stays on the task. It still differs from the current one, so the next
        // pass tries the same rewrite again.
        QTest::newRow("a failed rewrite keeps the fields and asks for a retry")
            << withBlock(planned, kPrimary, u"ev1"_s, oldSig) << true << QStringList{u"fail 500"_s}
            << QStringList{update} << kPrimary + u" ev1 "_s + oldSig << retry << QStringList();
        QTest::newRow("a failed create asks for a retry")
            << planned << true << QStringList{u"ok"_s, u"fail 500"_s} << QStringList{find, create} << "none" << retry
            << QStringList();
        // The fields must survive a failed delete: the event id is the only way to reach the event
        // on the next attempt.
        QTest::newRow("a failed delete keeps the block")
            << blocked << false << QStringList{u"fail 500"_s} << QStringList{del} << kPrimary + u" ev1 "_s + sig
            << retry << QStringList();
    }
    void decision() {
        QFETCH(TaskItem, task);
        QFETCH(bool, blockAll);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, calls);
        QFETCH(QString, block);
        QFETCH(QString, error);
        QFETCH(QStringList, polls);

        // Settings and task are arranged while the store is not loaded, so the single request
        // below is what starts the pass.
        w().store->setHasLoaded(false);
        setBlocking(blockAll, kPrimary);
        w().store->setTasks({task});
        w().store->setHasLoaded(true);
        tasks().reconcileTaskBlocksSoon();
        w().advance(1500ms);
        QVERIFY(answer(answers));
        QVERIFY(passDone());

        QCOMPARE(w().writers.calls.all(), calls);
        QCOMPARE(blockOf(tasks().task(kTaskID)), block);
        QCOMPARE(w().error(), error);
        // The error text and the retry flag go together: a row that expects no error also expects
        // no retry.
        QCOMPARE(tasks().blockRetryNeeded(), !error.isEmpty());
        QCOMPARE(w().poller.calls.all(), polls);
        // The pass's own writes ask for no further pass.
        w().advance(5s);
        QCOMPARE(w().writers.calls.all(), calls);
    }

    void noWritableCalendarLeavesBlocksAlone() {
        w().store->setHasLoaded(false);
        setBlocking(false);
        // The signature "x" is out of date, so this task would be rewritten if a writable calendar
        // existed.
        w().store->setTasks({withBlock(plannedTask(), kPrimary, u"ev1"_s, u"x"_s)});
        w().store->setCalendars({});
        w().store->setHasLoaded(true);
        // Turning the setting from off to on is the change that requests the pass. With no
        // calendars in the store, the pass must neither write nor clear the fields.
        setBlocking(true);
        w().advance(1500ms);
        QVERIFY(passDone());
        QCOMPARE(w().writers.calls.all(), QStringList());
        QCOMPARE(blockOf(tasks().task(kTaskID)), kPrimary + u" ev1 x"_s);
    }

    void retryClearsAfterAGoodPass() {
        setBlocking(true);
        w().store->setTasks({plannedTask()});
        w().advance(1500ms);
        // The 503 answers the look-up, so no create is sent and the task is still without a block
        // for the second pass.
        QVERIFY(answer({u"fail 503"_s}));
        QVERIFY(passDone());
        QVERIFY(tasks().blockRetryNeeded());
        // The refresh timer's retry.
        tasks().reconcileTaskBlocksSoon();
        w().advance(1500ms);
        QVERIFY(answer({u"ok"_s, u"ok ev3"_s}));
        QVERIFY(passDone());
        QVERIFY(!tasks().blockRetryNeeded());
        QCOMPARE(tasks().task(kTaskID)->blockEventId, u"ev3"_s);
    }

    void noTasksClearsTheRetry() {
        // The flag is set by hand, as if an earlier pass had failed. With no tasks and no blocks
        // to delete, the pass has nothing left to retry and clears it.
        tasks().setBlockRetryNeeded(true);
        tasks().reconcileTaskBlocksSoon();
        w().advance(1500ms);
        QVERIFY(passDone());
        QVERIFY(!tasks().blockRetryNeeded());
    }

    void signedOutRunsNoPass() {
        setBlocking(true);
        w().store->setSession(std::nullopt);
        w().store->setTasks({plannedTask()});
        tasks().reconcileTaskBlocksSoon();
        // Twice the quiet time, so a pass would have begun by now if one had been scheduled.
        w().advance(3s);
        QVERIFY(!tasks().isReconcilingBlocks());
        QCOMPARE(w().writers.calls.all(), QStringList());
    }

    // ---- debounce and "again" --------------------------------------------------------------------

    void requestsWithinTheQuietTimeGiveOnePass() {
        setBlocking(true);
        w().store->setTasks({plannedTask(u"v0"_s)});
        // Nine changes in 900 ms. The first request, made before the loop, fixes the moment of the
        // pass: 900 ms and the 600 ms below make 1.5 s. If each change restarted the wait, it
        // would begin only at 2.4 s.
        for (int i = 1; i <= 9; ++i) {
            w().advance(100ms);
            TaskItem t = *tasks().task(kTaskID);
            t.title = u"v"_s + QString::number(i);
            tasks().update(t);
        }
        QCOMPARE(w().writers.calls.all(), QStringList());
        // 1.5 s after the first request, with the latest title.
        w().advance(600ms);
        QVERIFY(settle([&] { return !w().writers.calls.pending().isEmpty(); }));
        QCOMPARE(w().writers.calls.all(), QStringList{u"find block primary "_s + kTaskText});
        QVERIFY(answer({u"ok"_s, u"ok ev1"_s}));
        QVERIFY(passDone());
        // The title is the one the task has when the pass runs, so v0 to v8 never reach the
        // calendar.
        QCOMPARE(w().writers.calls.all().last(), u"create block primary v9 10:00-10:30 "_s + kTaskText);
        w().advance(5s);
        QCOMPARE(w().writers.calls.all().size(), 2);
    }

    void aRequestDuringAPassGivesExactlyOneMore() {
        setBlocking(true);
        w().store->setTasks({plannedTask()});
        w().advance(1500ms);
        QVERIFY(settle([&] { return !w().writers.calls.pending().isEmpty(); }));
        // Two changes while the create waits: one more pass, with the last title.
        TaskItem t = *tasks().task(kTaskID);
        t.title = u"Renamed"_s;
        tasks().update(t);
        t.title = u"Renamed again"_s;
        tasks().update(t);
        QVERIFY(answer({u"ok"_s, u"ok ev1"_s}));
        // The pass ends once the feed was read again; the next one waits its quiet time.
        QVERIFY(settle([&] { return w().store->lastRefresh().has_value(); }));
        // Still true between the two passes, because the changes above asked for another. No third
        // call may go out before the quiet time is over.
        QVERIFY(tasks().isReconcilingBlocks());
        QCOMPARE(w().writers.calls.all().size(), 2);
        w().advance(1500ms);
        QVERIFY(answer({u"ok"_s}));
        QVERIFY(passDone());
        // The third and last call is an update of ev1: the first pass stored its id, and the title
        // has changed since the block was written. The title "Renamed" in between is never sent.
        QCOMPARE(w().writers.calls.all().last(), u"update block primary ev1 Renamed again 10:00-10:30"_s);
        w().advance(5s);
        QCOMPARE(w().writers.calls.all().size(), 3);
    }

    // ---- blocks of tasks removed for good ----------------------------------------------------------

    void removedTasksTakeTheirBlocksAlong_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted for good") << "forever";
        QTest::newRow("trash emptied") << "empty";
        QTest::newRow("old trash purged") << "purge";
    }
    void removedTasksTakeTheirBlocksAlong() {
        QFETCH(QString, how);
        w().store->setHasLoaded(false);
        setBlocking(true);
        TaskItem t = withBlock(plannedTask(), kPrimary, u"ev1"_s, signature(kTen, 30, u"Write report"_s));
        // One day past the 30-day limit, so the purge takes it too and the three ways of removal
        // can share the checks below.
        t.deletedAt = kNow.addDays(-31);
        w().store->setTasks({t});
        w().store->setHasLoaded(true);

        if (how == u"forever"_s) tasks().deleteForever(t);
        if (how == u"empty"_s) tasks().emptyTrash();
        if (how == u"purge"_s) tasks().purgeOldTrash(30);
        // The task is gone at once, before any request is made. From here on only the list of
        // blocks to delete knows about the event.
        QVERIFY(!tasks().task(kTaskID));
        // Still hidden from the calendar, and remembered across a restart.
        QVERIFY(w().store->blockedEventKeys().contains(kPrimary + u"|ev1"_s));
        const auto saved = Persistence::load<QList<BlockToDelete>>(TaskStore::kBlocksToDeleteKey);
        QVERIFY(saved);
        QCOMPARE(saved->size(), 1);

        // The first attempt fails: it stays for the retry.
        w().advance(1500ms);
        QVERIFY(answer({u"fail 500"_s}));
        QVERIFY(passDone());
        QCOMPARE(w().writers.calls.all(), QStringList{u"delete block primary ev1"_s});
        QCOMPARE(w().error(), TaskStore::kBlockRetryText);
        // A failed delete must stay in the list, since no task is left that could lead back to the
        // event.
        QCOMPARE(tasks().blocksToDelete().size(), 1);

        tasks().reconcileTaskBlocksSoon();
        w().advance(1500ms);
        QVERIFY(answer({u"ok"_s}));
        QVERIFY(passDone());
        QVERIFY(tasks().blocksToDelete().isEmpty());
        // The retry went through: its report is gone.
        QCOMPARE(w().error(), QString());
        QVERIFY(!w().store->blockedEventKeys().contains(kPrimary + u"|ev1"_s));
        // One poll for two passes: the failed delete changed nothing on the calendar, so only the
        // second pass read it again.
        QCOMPARE(w().poller.calls.all(), QStringList{u"poll google ann@acme.com primary"_s});
        // The saved list is emptied too. Otherwise a restart would bring back the deletion of an
        // event that is already gone.
        QVERIFY(Persistence::load<QList<BlockToDelete>>(TaskStore::kBlocksToDeleteKey)->isEmpty());
    }

    void purgeKeepsRecentTrash() {
        w().store->setHasLoaded(false);
        TaskItem recent = withBlock(plannedTask(), kPrimary, u"ev1"_s, u"x"_s);
        // One day short of the 30-day limit: the task stays in the trash, and its block must not
        // be queued for deletion.
        recent.deletedAt = kNow.addDays(-29);
        w().store->setTasks({recent});
        w().store->setHasLoaded(true);
        tasks().purgeOldTrash(30);
        QVERIFY(tasks().task(kTaskID));
        QVERIFY(tasks().blocksToDelete().isEmpty());
    }

    // ---- settings that arrive from another machine ----------------------------------------------

    void settingsFromAnotherMachineStartNoPass() {
        w().store->setHasLoaded(false);
        w().store->setTasks({plannedTask()});
        w().store->setHasLoaded(true);
        // While this flag is set, a settings change counts as received from sync and requests no
        // pass. It must be cleared again before the second half of the test, where the change is
        // local.
        w().store->sync().setApplyingRemote(true);
        setBlocking(true, kTeam);
        w().store->sync().setApplyingRemote(false);
        w().advance(3s);
        QVERIFY(!tasks().isReconcilingBlocks());
        QCOMPARE(w().writers.calls.all(), QStringList());

        // The same change made here starts one.
        setBlocking(true, kPrimary);
        w().advance(1500ms);
        QVERIFY(answer({u"ok"_s, u"ok ev1"_s}));
        QVERIFY(passDone());
        QCOMPARE(w().writers.calls.all().size(), 2);
    }

    void defaultBlockCalendar_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the chosen key") << kTeam << kTeam;
        QTest::newRow("a key Ann cannot write: the primary") << kShared << kPrimary;
        // A null key stands for "nothing chosen" in the table; the test turns it into nullopt
        // before it sets it.
        QTest::newRow("no key: the first primary") << QString() << kPrimary;
    }
    void defaultBlockCalendar() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Bob's calendar is primary too: it is later among the writable ones.
        w().store->setCalendars(World::calendars());
        // Blocking is off because only the choice of calendar is tested here, not a pass.
        setBlocking(false, key.isEmpty() ? std::nullopt : std::optional(key));
        QCOMPARE(tasks().taskBlockCalendar()->key(), expected);
    }

    void choosingTheSameBlockChoiceWritesNothing() {
        w().store->setTasks({plannedTask()});
        const qint64 version = w().store->tasksVersion();
        // The task has no choices yet, so setting both to nothing changes nothing. The version
        // must stand still, because a task write would raise it.
        tasks().setBlockOnCalendar(plannedTask(), std::nullopt, std::nullopt);
        QCOMPARE(w().store->tasksVersion(), version);
        tasks().setBlockOnCalendar(plannedTask(), true, kTeam);
        QCOMPARE(tasks().task(kTaskID)->blockOnCalendar, std::optional(true));
        QCOMPARE(tasks().task(kTaskID)->blockCalendarChoice, std::optional(kTeam));
        // The views' form: undefined clears both choices.
        tasks().setBlockOnCalendar(QVariant::fromValue(plannedTask()), QVariant(), QVariant());
        QVERIFY(!tasks().task(kTaskID)->blockOnCalendar);
        QVERIFY(!tasks().task(kTaskID)->blockCalendarChoice);
    }
};

QTEST_GUILESS_MAIN(TestTaskBlocks)
}  // namespace tst_TaskBlocks
#include "tst_TaskBlocks.moc"

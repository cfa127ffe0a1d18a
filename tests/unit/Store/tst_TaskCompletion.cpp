// Completing, reopening and trashing tasks: the undo capsules, the short
// linger of a completed task, the linked Linear issue (one update at a time
// per task, the newest state last), the dismissed work-tool items and the
// trash's removals.

#include "WritesWorld.h"

#include "Store/AppStore.h"
#include "Store/Ports/LinearIssues.h"
#include "Store/Tasks/TaskStore.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_TaskCompletion {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

// Each call is noted in `calls` and then stays suspended until a test completes or fails it by
// hand. That lets a test stop between an update being sent and its answer arriving, and compare
// the exact text and order of what went out.
class HeldLinear final : public ports::LinearIssues {
public:
    // "<issue> <state type>".
    HeldCalls calls;
    QCoro::Task<> setIssueState(LinearRef ref, QString stateType) override {
        // The text joins the issue id and the state type, as in "ISS-1 completed". The call is
        // registered before the await, so it can already be seen as pending while its answer is
        // outstanding. `ref` and the state come in by value, so they outlive the suspension.
        auto held = calls.hold(ref.issueId + u' ' + stateType);
        co_await std::move(held);
    }
    // "<issue> named <state name>".
    QCoro::Task<> setIssueStateNamed(LinearRef ref, QString stateName) override {
        // The extra word "named" keeps a call by state name apart from one by state type, so the
        // expected lists show which of the two routes the store took.
        auto held = calls.hold(ref.issueId + u" named "_s + stateName);
        co_await std::move(held);
    }
};

// Stands for an answer in which Linear turns the update down. The prefix is added in message(), so
// the text "team has no completed state" reads "Linear: team has no completed state" in the error
// line.
class LinearRefused : public ServiceError {
public:
    // m_text is filled in the initialiser list, before the body runs. A virtual call made from the
    // body already reaches this class's message(), so the text is complete by then.
    explicit LinearRefused(QString text) : m_text(std::move(text)) { setWhatFromMessage(); }
    QString message() const override { return u"Linear: "_s + m_text; }

private:
    QString m_text;
};

// Built with a moment one day before kNow, so a completedAt or deletedAt equal to kNow in a test
// comes from the action under test.
TaskItem task(const QString& title) {
    TaskItem t = TaskItem::created(kNow.addDays(-1));
    t.title = title;
    return t;
}

// Takes the task by value and returns it with a Linear source; the id stays the same, so stored()
// still finds it. No stateName is set here, so reopening such a task goes by state type
// ("unstarted"). Passing std::nullopt gives a ref that names no connection.
TaskItem fromLinear(TaskItem t, std::optional<QString> connection = u"L1"_s) {
    LinearRef ref;
    ref.issueId = u"ISS-1"_s;
    ref.teamId = u"team"_s;
    ref.connectionID = connection;
    t.source = TaskSource::linear(ref);
    return t;
}

LinearConnection connection(const QString& id, LinearCompleteAction onComplete) {
    LinearConnection c;
    c.id = id;
    c.onComplete = onComplete;
    return c;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so no task, capsule or held call carries over. The world keeps a pointer to
// m_linear; m_linear is declared first and therefore outlives it.
class TestTaskCompletion : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    HeldLinear m_linear;
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }
    TaskStore& tasks() { return *w().store->taskStorePart(); }
    // Reads the store's present copy; the `t` a test holds keeps the values it was built with. The
    // result is dereferenced unchecked, so the task must be in the store.
    TaskItem stored(const TaskItem& t) { return *tasks().task(t.id); }
    QString capsule() {
        // An empty string means that no undo is on offer, which the tests use to check that a
        // capsule is absent or has run out.
        const auto& offer = w().events().undoableEdit();
        return offer ? offer->message : QString();
    }

private slots:
    void init() {
        // The zone is set before the world is built, so the store lives wholly under UTC;
        // cleanup() takes them down in the opposite order.
        m_zone.emplace("UTC");
        // Assigning a fresh HeldCalls empties the record, so calls.all() counts from zero for this
        // row.
        m_linear.calls = HeldCalls();
        m_world = std::make_unique<World>([this](StorePorts& ports) { ports.linearIssues = &m_linear; });
    }
    void cleanup() {
        m_world.reset();
        m_zone.reset();
    }

    void completingAndReopening() {
        const TaskItem t = task(u"Write report"_s);
        w().store->setTasks({t});
        tasks().toggleComplete(t, true);
        QCOMPARE(capsule(), u"Completed \u201CWrite report\u201D"_s);
        QVERIFY(stored(t).isCompleted);
        QCOMPARE(stored(t).completedAt, std::optional(kNow));
        QVERIFY(tasks().lingeringCompleted().contains(t.id));
        // The two steps pin the linger to the millisecond: at 619 ms the task still lingers, and
        // at 619 + 1 = 620 ms it is gone.
        w().advance(619ms);
        QVERIFY(tasks().lingeringCompleted().contains(t.id));
        w().advance(1ms);
        QVERIFY(!tasks().lingeringCompleted().contains(t.id));

        // `t` is still the test's open copy, yet this call reopens the task: the direction comes
        // from the stored state, not from the argument.
        tasks().toggleComplete(t, true);
        QCOMPARE(capsule(), u"Marked \u201CWrite report\u201D incomplete"_s);
        QVERIFY(!stored(t).isCompleted);
        QVERIFY(!stored(t).completedAt);
    }

    void reopeningWhileLingeringTakesItOutAtOnce() {
        const TaskItem t = task(u"A"_s);
        w().store->setTasks({t});
        tasks().toggleComplete(t, false);
        tasks().toggleComplete(t, false);
        QVERIFY(tasks().lingeringCompleted().isEmpty());
        // The first completion's timer takes out nothing of a later one.
        tasks().toggleComplete(t, false);
        w().advance(620ms);
        QVERIFY(tasks().lingeringCompleted().isEmpty());
    }

    void undoOnlyWhileTheStateStands() {
        const TaskItem t = task(u"A"_s);
        w().store->setTasks({t});
        tasks().toggleComplete(t, true);
        // Reopened by other means: the capsule's undo does nothing.
        tasks().toggleComplete(t, false);
        // An undo that blindly toggled would complete the open task again here; it has to check
        // that the completion it belongs to still stands.
        w().events().undoEdit();
        QVERIFY(!stored(t).isCompleted);

        // The counterpart: nothing has changed since this completion, so its undo does reopen the
        // task.
        tasks().toggleComplete(t, true);
        w().events().undoEdit();
        QVERIFY(!stored(t).isCompleted);
    }

    void unknownTaskChangesNothing() {
        w().store->setTasks({task(u"A"_s)});
        // The version counts writes of the task list, so an equal number afterwards shows that
        // none of the three calls wrote, even with the same contents.
        const qint64 version = w().store->tasksVersion();
        const TaskItem stranger = task(u"B"_s);
        tasks().toggleComplete(stranger, true);
        tasks().deleteTask(stranger, true, u"Deleted"_s);
        tasks().restore(stranger);
        QCOMPARE(w().store->tasksVersion(), version);
        QCOMPARE(capsule(), QString());
        // Deleting for good still writes the list once.
        tasks().deleteForever(stranger);
        QCOMPARE(w().store->tasksVersion(), version + 1);
    }

    // ---- the Linear issue ------------------------------------------------------------------------

    void linearFollowsTheTask_data() {
        QTest::addColumn<QList<LinearConnection>>("connections");
        QTest::addColumn<QString>("connection");   // "-" for none
        QTest::addColumn<QStringList>("answers");  // "ok" or "fail"
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("error");

        const QList<LinearConnection> done{connection(u"L1"_s, LinearCompleteAction::done)};
        QTest::newRow("nothing: only local")
            << QList<LinearConnection>{connection(u"L1"_s, LinearCompleteAction::nothing)} << u"L1"_s << QStringList()
            << QStringList() << "";
        QTest::newRow("done: completed, reopened unstarted")
            << done << u"L1"_s << QStringList{u"ok"_s, u"ok"_s}
            << QStringList{u"ISS-1 completed"_s, u"ISS-1 unstarted"_s} << "";
        QTest::newRow("canceled: canceled")
            << QList<LinearConnection>{connection(u"L1"_s, LinearCompleteAction::canceled)} << u"L1"_s
            << QStringList{u"ok"_s, u"ok"_s} << QStringList{u"ISS-1 canceled"_s, u"ISS-1 unstarted"_s} << "";
        // The first "ok" answers the completion, "fail" refuses "unstarted", and the last "ok"
        // accepts "started", which the store tries next.
        QTest::newRow("no unstarted state: started")
            << done << u"L1"_s << QStringList{u"ok"_s, u"fail"_s, u"ok"_s}
            << QStringList{u"ISS-1 completed"_s, u"ISS-1 unstarted"_s, u"ISS-1 started"_s} << "";
        // The task names "gone", which is not among the connections, so the setting of L1, the
        // first in the list, decides and the issue is still completed.
        QTest::newRow("a removed connection: the first one's setting")
            << done << u"gone"_s << QStringList{u"ok"_s, u"ok"_s}
            << QStringList{u"ISS-1 completed"_s, u"ISS-1 unstarted"_s} << "";
        QTest::newRow("no Linear connection: nothing sent")
            << QList<LinearConnection>() << u"L1"_s << QStringList() << QStringList() << "";
        // With an error expected, the test body does not reopen the task. One refused call is
        // sent, and the task keeps its local completion.
        QTest::newRow("a refusal shows in the error line and the task stays done")
            << done << u"L1"_s << QStringList{u"fail"_s} << QStringList{u"ISS-1 completed"_s}
            << "Linear: team has no completed state";
    }
    void linearFollowsTheTask() {
        QFETCH(QList<LinearConnection>, connections);
        QFETCH(QString, connection);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, calls);
        QFETCH(QString, error);

        w().store->setLinearConnections(connections);
        const TaskItem t =
            fromLinear(task(u"Fix bug"_s), connection == u"-"_s ? std::nullopt : std::optional(connection));
        w().store->setTasks({t});
        tasks().toggleComplete(t, false);
        if (error.isEmpty()) {
            // Reopen once the completion went out.
            if (!answers.isEmpty()) {
                // The call may go out only once the event loop has run, so the test waits for it
                // before answering.
                QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
                m_linear.calls.complete();
                // The completion's answer is used up here, so the loop below hands out just the
                // answers to the reopening. From "ok, fail, ok" it is left with "fail, ok".
                answers.removeFirst();
            }
            tasks().toggleComplete(stored(t), false);
        }
        for (const QString& a : std::as_const(answers)) {
            // Each answer needs a call to receive it; if the store sends fewer than the row lists,
            // the wait fails the test instead of answering nothing.
            QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
            if (a == u"fail"_s) m_linear.calls.fail(QString(), LinearRefused(u"team has no completed state"_s));
            else m_linear.calls.complete();
        }
        // One pass of the event loop lets a surplus call show up before the record is compared.
        QTest::qWait(0);
        QCOMPARE(m_linear.calls.all(), calls);
        QVERIFY(m_linear.calls.pending().isEmpty());
        QCOMPARE(w().error(), error);
        // Rows without an error were completed and reopened, so they end open; the refused row
        // ends completed.
        QCOMPARE(stored(t).isCompleted, !error.isEmpty());
    }

    // A task of Linear issue ISS-1 standing in `state`, completed, its call to Linear answered.
    TaskItem completedLinearTaskFrom(const QString& state, bool offerUndo = false) {
        w().store->setLinearConnections({connection(u"L1"_s, LinearCompleteAction::done)});
        TaskItem t = fromLinear(task(u"Fix bug"_s), u"L1"_s);
        // The ref is copied, given its state name and wrapped into a new source, so the task
        // enters the store already standing in `state`.
        LinearRef ref = *t.source.linearRef();
        ref.stateName = state;
        t.source = TaskSource::linear(ref);
        w().store->setTasks({t});
        tasks().toggleComplete(t, offerUndo);
        // QVERIFY returns without a value on failure and so can't be used in a function that
        // returns a TaskItem. A call that never came leaves calls.all() empty, which is why the
        // callers check for a size of 1 first.
        if (settle([&] { return !m_linear.calls.pending().isEmpty(); })) m_linear.calls.complete();
        // This is the copy from before the completion, still open with its old state name. Callers
        // read the current one through stored().
        return t;
    }

    // Reopening puts the issue back in the state it had when the task was completed
    // (In Progress, not Todo); a team without that state any more gets the usual open state.
    void reopeningPutsTheIssueBackWhereItWas_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("calls");
        // Because the ref carried a state name at completion, the reopening asks for "In Progress"
        // by name instead of sending "unstarted".
        QTest::newRow("the state it had")
            << QStringList{u"ok"_s, u"ok"_s} << QStringList{u"ISS-1 completed"_s, u"ISS-1 named In Progress"_s};
        // The named state is refused, so a third call falls back to the state type "unstarted".
        QTest::newRow("that state gone") << QStringList{u"ok"_s, u"fail"_s, u"ok"_s}
                                         << QStringList{u"ISS-1 completed"_s, u"ISS-1 named In Progress"_s,
                                                        u"ISS-1 unstarted"_s};
    }
    void reopeningPutsTheIssueBackWhereItWas() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, calls);
        const TaskItem t = completedLinearTaskFrom(u"In Progress"_s);
        QCOMPARE(m_linear.calls.all().size(), 1);
        // The helper has already answered the completion, so its "ok" is dropped and the rest
        // belongs to the reopening.
        answers.removeFirst();
        tasks().toggleComplete(stored(t), false);
        for (const QString& a : std::as_const(answers)) {
            QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
            if (a == u"fail"_s)
                m_linear.calls.fail(QString(), LinearRefused(u"team has no open state named In Progress"_s));
            else m_linear.calls.complete();
        }
        QTest::qWait(0);
        QCOMPARE(m_linear.calls.all(), calls);
        QVERIFY(!stored(t).isCompleted);
    }

    // After a restart the store no longer knows the state the issue had; an undo
    // that carries it (the assistant's kept recipe) still puts the issue back there,
    // though the synced task now says Done.
    void reopeningAfterARestartTakesTheStateGiven() {
        const TaskItem t = completedLinearTaskFrom(u"In Progress"_s);
        QCOMPARE(m_linear.calls.all().size(), 1);
        // The name is remembered from the moment of completion; this is what the new store further
        // down no longer has.
        QCOMPARE(tasks().linearStateBefore(t.id), u"In Progress"_s);

        // The restart: a store of its own, the task as the last sync left it.
        TaskItem done = stored(t);
        LinearRef ref = *done.source.linearRef();
        // With "Done" on the task itself, "In Progress" can reach Linear only through the argument
        // to reopen().
        ref.stateName = u"Done"_s;
        done.source = TaskSource::linear(ref);
        // Cleared so that the comparison below sees just what the new store sends, not the
        // completion from before.
        m_linear.calls = HeldCalls();
        // The new world is built before the assignment destroys the old one, so for a moment both
        // point at m_linear.
        m_world = std::make_unique<World>([this](StorePorts& ports) { ports.linearIssues = &m_linear; });
        w().store->setLinearConnections({connection(u"L1"_s, LinearCompleteAction::done)});
        w().store->setTasks({done});
        QVERIFY(tasks().linearStateBefore(t.id).isEmpty());
        tasks().reopen(done, u"In Progress"_s);
        QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
        m_linear.calls.complete();
        QCOMPARE(m_linear.calls.all(), QStringList{u"ISS-1 named In Progress"_s});
        QVERIFY(!stored(t).isCompleted);
        // An open task is left alone.
        tasks().reopen(stored(t), u"Todo"_s);
        // Gives an unwanted call the chance to appear; the count staying at 1 shows that reopen()
        // on an open task sends nothing.
        QTest::qWait(0);
        QCOMPARE(m_linear.calls.all().size(), 1);
    }

    // Undone from its toast, the issue goes back to the state it had.
    void theUndoOfferCarriesTheState() {
        const TaskItem t = completedLinearTaskFrom(u"In Review"_s, true);
        QCOMPARE(m_linear.calls.all().size(), 1);
        // The clock has not moved since the completion, so the offer still stands, and the state
        // name has to come along with the undo.
        w().events().undoEdit();
        QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
        m_linear.calls.complete();
        QCOMPARE(m_linear.calls.all(), (QStringList{u"ISS-1 completed"_s, u"ISS-1 named In Review"_s}));
        QVERIFY(!stored(t).isCompleted);
    }

    // A Linear task's completion stands its six seconds on the store's clock,
    // whether the issue's update has landed or is still on its way, and undoing
    // it within them reopens the task and puts the issue back; after them the
    // completion stays.
    void aLinearCompletionsUndoStandsSixSeconds_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("landed");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("at once, the update still going") << 0 << false << true;
        QTest::newRow("after 4.5 s") << 4500 << true << true;
        QTest::newRow("after 4.5 s, the update still going") << 4500 << false << true;
        // 5999 ms is the last millisecond at which the undo still works; the row after it, at 6000
        // ms, finds the offer gone.
        QTest::newRow("the last moment") << 5999 << true << true;
        QTest::newRow("run out") << 6000 << true << false;
    }
    void aLinearCompletionsUndoStandsSixSeconds() {
        QFETCH(int, afterMs);
        QFETCH(bool, landed);
        QFETCH(bool, reopened);
        w().store->setLinearConnections({connection(u"L1"_s, LinearCompleteAction::done)});
        const TaskItem t = fromLinear(task(u"Fix bug"_s));
        w().store->setTasks({t});
        tasks().toggleComplete(t, true);
        QVERIFY(settle([&] { return !m_linear.calls.pending().isEmpty(); }));
        // In the rows where this is skipped, the first update stays held while the clock advances
        // and the undo runs, so the offer can't depend on Linear's answer.
        if (landed) m_linear.calls.complete();
        w().advance(std::chrono::milliseconds(afterMs));
        QCOMPARE(capsule().isEmpty(), !reopened);
        // Also called in the row that ran out, where no offer is left and the task must stay
        // completed.
        w().events().undoEdit();
        QCOMPARE(stored(t).isCompleted, !reopened);
        // The reopening waits behind the running update, so the held completion must be answered
        // before the second call can go out.
        if (!landed) m_linear.calls.complete();
        if (reopened) {
            // Counting the calls ever sent, rather than the pending ones, makes sure the one
            // answered next is the reopening.
            QVERIFY(settle([&] { return m_linear.calls.all().size() == 2; }));
            m_linear.calls.complete();
        }
        const QStringList sent =
            reopened ? QStringList{u"ISS-1 completed"_s, u"ISS-1 unstarted"_s} : QStringList{u"ISS-1 completed"_s};
        QCOMPARE(m_linear.calls.all(), sent);
    }

    void quickUndoLeavesLinearInTheTasksState_data() {
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("complete, undo") << 2 << QStringList{u"ISS-1 completed"_s, u"ISS-1 unstarted"_s};
        // Only the newest waiting state goes out after the running one.
        QTest::newRow("complete, undo, redo") << 3 << QStringList{u"ISS-1 completed"_s, u"ISS-1 completed"_s};
    }
    void quickUndoLeavesLinearInTheTasksState() {
        QFETCH(int, toggles);
        QFETCH(QStringList, calls);
        w().store->setLinearConnections({connection(u"L1"_s, LinearCompleteAction::done)});
        const TaskItem t = fromLinear(task(u"Fix bug"_s));
        w().store->setTasks({t});
        // The toggles follow each other without the event loop running or any answer given, so the
        // later ones all meet a running update.
        for (int i = 0; i < toggles; ++i) tasks().toggleComplete(stored(t), false);
        // One update at a time for the task.
        QCOMPARE(m_linear.calls.all(), QStringList{u"ISS-1 completed"_s});
        // Answering the first call frees the task's turn, and the newest waiting state follows.
        m_linear.calls.complete();
        QVERIFY(settle([&] { return m_linear.calls.all().size() == 2; }));
        m_linear.calls.complete();
        QTest::qWait(0);
        QCOMPARE(m_linear.calls.all(), calls);
        QVERIFY(m_linear.calls.pending().isEmpty());
    }

    // A Linear connection that would complete issues is set up on purpose, so the task's GitHub
    // source is what keeps the call from going out.
    void otherSourcesStayLocal() {
        w().store->setLinearConnections({connection(u"L1"_s, LinearCompleteAction::done)});
        TaskItem t = task(u"Review"_s);
        GitHubRef ref;
        ref.itemId = u"pr-1"_s;
        ref.connectionID = u"gh"_s;
        t.source = TaskSource::github(ref);
        w().store->setTasks({t});
        tasks().toggleComplete(t, false);
        QTest::qWait(0);
        QCOMPARE(m_linear.calls.all(), QStringList());
    }

    // ---- the trash ------------------------------------------------------------------------------------

    void trashingDismissesTheWorkItem_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("key");

        // A Slack key has three parts, connection, channel and message time, giving "T1|C9|171.5";
        // the other kinds have two.
        TaskItem slack = task(u"Reply"_s);
        SlackRef s;
        s.connectionID = u"T1"_s;
        s.channelId = u"C9"_s;
        s.messageTs = u"171.5"_s;
        slack.source = TaskSource::slack(s);
        TaskItem github = task(u"Review"_s);
        GitHubRef g;
        g.itemId = u"pr-1"_s;
        g.connectionID = u"gh"_s;
        github.source = TaskSource::github(g);
        // The meeting item sits in the task's own `fireflies` field and the source is left as
        // created, so the dismissal can't be chosen by source alone.
        TaskItem fireflies = task(u"Action item"_s);
        FirefliesRef f;
        f.connectionID = u"ff"_s;
        f.itemId = u"a1"_s;
        fireflies.fireflies = f;

        // L1 is not among the connections the test sets up, yet the key keeps it: an id named by
        // the ref is used as it stands.
        QTest::newRow("linear") << fromLinear(task(u"Fix"_s)) << "linear"
                                << "L1|ISS-1";
        // With no connection in the ref, the key takes the first configured one, L0, giving
        // "L0|ISS-1".
        QTest::newRow("linear without its connection: the first one")
            << fromLinear(task(u"Fix"_s), std::nullopt) << "linear"
            << "L0|ISS-1";
        QTest::newRow("slack") << slack << "slack"
                               << "T1|C9|171.5";
        QTest::newRow("github") << github << "github"
                                << "gh|pr-1";
        QTest::newRow("a local task from a meeting") << fireflies << "fireflies"
                                                     << "ff|a1";
    }
    void trashingDismissesTheWorkItem() {
        // The fetched `task` hides the helper function of the same name for the rest of this body.
        QFETCH(TaskItem, task);
        QFETCH(QString, set);
        QFETCH(QString, key);
        w().store->setLinearConnections({connection(u"L0"_s, LinearCompleteAction::nothing)});
        w().store->setTasks({task});
        // Puts all four sets into one list of "set key" entries, so a single comparison shows both
        // that the right set got the key and that the others stayed empty. QHash has no fixed
        // order, which doesn't matter with one entry at most expected.
        const auto dismissed = [&] {
            QHash<QString, QSet<QString>> all{{u"linear"_s, w().store->dismissedLinearIssues()},
                                              {u"slack"_s, w().store->dismissedSlackMessages()},
                                              {u"github"_s, w().store->dismissedGitHubItems()},
                                              {u"fireflies"_s, w().store->dismissedFirefliesItems()}};
            QStringList out;
            for (auto it = all.cbegin(); it != all.cend(); ++it)
                for (const QString& k : it.value()) out << it.key() + u' ' + k;
            return out;
        };

        // Selected beforehand so that the deletion has a selection to clear.
        w().selection().setSelectedTaskID(task.id);
        tasks().deleteTask(task, true, u"Deleted"_s);
        QCOMPARE(dismissed(), QStringList{set + u' ' + key});
        QCOMPARE(stored(task).deletedAt, std::optional(kNow));
        QVERIFY(!w().selection().selectedTaskID());
        QCOMPARE(capsule(), u"Deleted \u201C"_s + task.title + u"\u201D"_s);

        // Undo restores it and forgets the dismissal, without selecting it again.
        w().events().undoEdit();
        QVERIFY(!stored(task).deletedAt);
        QCOMPARE(dismissed(), QStringList());
        QVERIFY(!w().selection().selectedTaskID());
    }

    void skippingWithoutACapsule() {
        const TaskItem t = task(u"Later"_s);
        w().store->setTasks({t});
        tasks().deleteTask(t, false, u"Deleted"_s);
        QCOMPARE(capsule(), QString());
        // Takes the task out of the trash again, so the second deletion starts from an open task
        // as the first did.
        tasks().restore(stored(t));
        // The word passed in opens the capsule's text: "Skipped" and the title "Later" give
        // Skipped “Later”.
        tasks().deleteTask(t, true, u"Skipped"_s);
        QCOMPARE(capsule(), u"Skipped \u201CLater\u201D"_s);
    }

    void emptyingAnEmptyTrashWritesNothing() {
        w().store->setTasks({task(u"A"_s)});
        // Unlike deleteForever(), which writes even for an unknown task, emptying a trash with
        // nothing in it must leave the version alone.
        const qint64 version = w().store->tasksVersion();
        tasks().emptyTrash();
        QCOMPARE(w().store->tasksVersion(), version);
    }

    void purgingOldTrash() {
        // With a limit of 30 days, the task trashed 31 days ago goes and the one trashed 29 days
        // ago stays. The open task has no deletedAt and is kept whatever its age, and the two that
        // remain keep their order.
        TaskItem old = task(u"Old"_s);
        old.deletedAt = kNow.addDays(-31);
        TaskItem recent = task(u"Recent"_s);
        recent.deletedAt = kNow.addDays(-29);
        const TaskItem open = task(u"Open"_s);
        w().store->setTasks({old, recent, open});
        tasks().purgeOldTrash(30);
        QCOMPARE(readmodel::titles(w().store->tasks()), (QStringList{u"Recent"_s, u"Open"_s}));
    }
};

QTEST_GUILESS_MAIN(TestTaskCompletion)
}  // namespace tst_TaskCompletion
#include "tst_TaskCompletion.moc"

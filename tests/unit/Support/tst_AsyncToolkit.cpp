/*
 * Exercises the coroutine helpers for waiting, cancelling, debouncing, coalescing and sharing
 * work, mostly on a ManualClock that moves when a test advances it, so a wait of an hour costs no
 * real time. Small coroutines run up to their first wait when called and append to a shared Log
 * how they went on; the tests compare that list after each step. A wait that is due resumes inside
 * advance(), while a cancelled one resumes on the next turn of the event loop, so spinEventLoop()
 * has to follow a cancel. Tests on the system clock or a local socket wait for real events
 * instead.
 */
#include "AsyncTest.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncCoalescer.h"
#include "Support/AsyncDebouncer.h"
#include "Support/AsyncDetach.h"
#include "Support/AsyncNetwork.h"
#include "Support/AsyncShared.h"
#include "Support/AsyncSignal.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace tst_AsyncToolkit {
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcToolkitTest, "app.plenwick.test")

namespace {

// Waits on the clock, then ends as `ending` says: "done", "boom" (a failure) or "cancelled".
QCoro::Task<> backgroundWork(async::ManualClock* clock, QString ending, bool* finished) {
    // The empty token is never cancelled, so the clock alone ends this wait.
    co_await async::sleep(1s, {}, *clock);
    *finished = true;
    // The flag is set before either throw, so a test can tell work that failed at its end from
    // work that never got there. The two exception types matter: detach() counts the first as a
    // failure and the second not.
    if (ending == QStringLiteral("boom")) throw std::runtime_error("boom");
    if (ending == QStringLiteral("cancelled")) throw async::Cancelled();
}

// Held by shared_ptr and passed by value, so a coroutine that is still suspended keeps the list
// alive.
struct Log {
    QStringList events;
};

// Sleeps and records how it ended.
QCoro::Task<> sleeper(std::shared_ptr<Log> log, QString name, std::chrono::milliseconds delay, async::CancelToken token,
                      async::Clock* clock) {
    try {
        co_await async::sleep(delay, token, *clock);
        log->events << name + QStringLiteral(" woke");
    } catch (const async::Cancelled&) {
        // The cancel ends here as an event and is not passed on, since the tests drop the returned
        // task and nobody would catch it.
        log->events << name + QStringLiteral(" cancelled");
    }
}

// Work that takes `duration` on the clock and counts its runs.
QCoro::Task<> timedWork(std::shared_ptr<Log> log, QString name, std::chrono::milliseconds duration,
                        async::CancelToken token, async::Clock* clock) {
    // Logged before the first wait, so the event marks the moment the work was started.
    log->events << name + QStringLiteral(" start");
    try {
        co_await async::sleep(duration, token, *clock);
        log->events << name + QStringLiteral(" end");
    } catch (const async::Cancelled&) {
        log->events << name + QStringLiteral(" cancelled");
        // Passed on, unlike in sleeper(), so that whoever runs the work sees a cancel and not a
        // normal end.
        throw;
    }
}

// Calls op.run() and records the value or the error.
QCoro::Task<> caller(std::shared_ptr<Log> log, async::SharedOperation<QString>* op,
                     async::SharedOperation<QString>::Start start) {
    // Value, failure and cancel each become one event, so the outcomes of several callers can be
    // compared as a list. The operation is held by plain pointer and has to outlive the call.
    try {
        log->events << QStringLiteral("got ") + co_await op->run(std::move(start));
    } catch (const std::runtime_error& e) {
        log->events << QStringLiteral("error ") + QString::fromUtf8(e.what());
    } catch (const async::Cancelled&) {
        log->events << QStringLiteral("cancelled");
    }
}

void spinEventLoop() {
    // Queued resumptions run on the next turn; no real time passes.
    QCoreApplication::processEvents();
    // The second pass gives a turn to whatever the first one queued.
    QCoreApplication::processEvents();
}

}  // namespace

// Something a coroutine can wait for.
class Bell : public QObject {
    Q_OBJECT
signals:
    void rang();
};

namespace {

QCoro::Task<> waitForBell(Bell* bell, async::CancelToken token, bool* done) {
    // Returns normally on the signal, on a cancel and when the sender is destroyed; a cancel does
    // not throw here as it does in sleep(). The flag therefore says that the wait is over, not
    // that the bell rang.
    co_await async::signalled(bell, &Bell::rang, token);
    *done = true;
}

}  // namespace

class TestAsyncToolkit : public QObject {
    Q_OBJECT

private slots:
    void cancelTokenRunsCallbacksOnceInOrder() {
        async::CancelToken token;
        QStringList seen;
        // onCancel() returns a registration that has to be kept: letting go of it removes the
        // callback, as dropped.reset() shows.
        auto first = token.onCancel([&] { seen << QStringLiteral("first"); });
        auto dropped = token.onCancel([&] { seen << QStringLiteral("dropped"); });
        auto second = token.onCancel([&] { seen << QStringLiteral("second"); });
        dropped.reset();

        const async::CancelToken copy = token;
        QVERIFY(!copy.isCancelled());
        // Copies share one state, so cancelling the copy, const as it is, cancels the token as
        // well. The second cancel() finds the work done and runs nothing again.
        copy.cancel();
        token.cancel();
        QVERIFY(token.isCancelled());
        QCOMPARE(seen, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

        // Registering on a cancelled token runs at once.
        auto late = token.onCancel([&] { seen << QStringLiteral("late"); });
        QCOMPARE(seen.last(), QStringLiteral("late"));
        QVERIFY_THROWS_EXCEPTION(async::Cancelled, token.throwIfCancelled());
    }

    void sleepWakesAtItsTimeOnTheManualClock() {
        async::ManualClock clock;
        auto log = std::make_shared<Log>();
        sleeper(log, QStringLiteral("a"), 2000ms, {}, &clock);
        sleeper(log, QStringLiteral("b"), 500ms, {}, &clock);
        // Both coroutines have already reached their wait, although nobody awaits them and the
        // clock has not moved.
        QCOMPARE(clock.pendingTimers(), 2);

        // One millisecond short of b's 500, so nothing wakes; the next one makes it due.
        clock.advance(499ms);
        QVERIFY(log->events.isEmpty());
        clock.advance(1ms);
        QCOMPARE(log->events, QStringList{QStringLiteral("b woke")});
        // A single step far beyond a's 2000 ms still wakes it and leaves no timer behind.
        clock.advance(10s);
        QCOMPARE(log->events, (QStringList{QStringLiteral("b woke"), QStringLiteral("a woke")}));
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void settingTheWallClockMovesNeitherElapsedTimeNorTimers() {
        async::ManualClock clock;
        const QDateTime start = clock.now();
        auto log = std::make_shared<Log>();
        sleeper(log, QStringLiteral("a"), 60s, {}, &clock);

        clock.advance(20s);
        clock.setNow(start.addSecs(-3600));  // set back an hour
        QCOMPARE(clock.elapsed(), 20s);
        // 60 s minus the 20 s gone by. A timer tied to the wall clock would now be an hour further
        // off.
        QCOMPARE(clock.nextTimerIn(), std::optional(std::chrono::milliseconds(40s)));
        clock.advance(39s);
        QVERIFY(log->events.isEmpty());
        clock.advance(1s);
        QCOMPARE(log->events, QStringList{QStringLiteral("a woke")});
        // The wall clock goes on from where it was set.
        QCOMPARE(clock.now(), start.addSecs(-3600 + 40));
        QCOMPARE(clock.elapsed(), 60s);
        QCOMPARE(clock.nextTimerIn(), std::nullopt);
    }

    void systemClockElapsedTimeNeverGoesBack() {
        auto& clock = async::Clock::system();
        const auto first = clock.elapsed();
        QVERIFY(first > 0ms);
        // Not strictly greater, as two readings may fall on the same tick.
        QVERIFY(clock.elapsed() >= first);

        // A precise timer fires like any other.
        bool fired = false;
        // This timer needs real time, so QTRY_VERIFY runs the event loop until it has fired.
        clock.startPreciseTimer(5ms, [&] { fired = true; });
        QTRY_VERIFY(fired);
    }

    void cancelledSleepThrowsOnTheNextTurnNotInsideCancel() {
        async::ManualClock clock;
        auto log = std::make_shared<Log>();
        async::CancelToken token;
        sleeper(log, QStringLiteral("a"), 1h, token, &clock);

        // cancel() removes the timer at once but leaves resuming to the event loop. Otherwise the
        // waiting coroutine's code would run in the middle of the caller's cancel().
        token.cancel();
        QVERIFY2(log->events.isEmpty(), "resumed inside cancel()");
        QCOMPARE(clock.pendingTimers(), 0);
        spinEventLoop();
        QCOMPARE(log->events, QStringList{QStringLiteral("a cancelled")});

        // Already cancelled: no timer at all.
        sleeper(log, QStringLiteral("b"), 1h, token, &clock);
        // No spinEventLoop() before this: with a token that is already cancelled the sleep throws
        // without suspending.
        QCOMPARE(log->events.last(), QStringLiteral("b cancelled"));
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void systemClockSleepRunsOnTheEventLoop() {
        async::CancelToken token;
        asynctest::run(sleepZero(token));
        // A cancelled wait on the system clock is gone at once as well.
        auto log = std::make_shared<Log>();
        // An hour of real time, so the test can end promptly only if the cancel reaches the wait.
        sleeper(log, QStringLiteral("s"), 1h, token, &async::Clock::system());
        token.cancel();
        spinEventLoop();
        QCOMPARE(log->events, QStringList{QStringLiteral("s cancelled")});
    }

    void debouncerRunsOnceAfterTheLastRequest() {
        async::ManualClock clock;
        async::Debouncer debouncer(clock);
        auto log = std::make_shared<Log>();
        // Makes a named piece of work that takes 100 ms. The debouncer supplies the token when it
        // starts the work.
        auto work = [log, &clock](QString name) {
            return [log, name, &clock](async::CancelToken token) { return timedWork(log, name, 100ms, token, &clock); };
        };

        debouncer.schedule(400ms, work(QStringLiteral("1")));
        clock.advance(300ms);
        debouncer.schedule(400ms, work(QStringLiteral("2")));
        clock.advance(300ms);
        // The requests come at 0, 300 and 600 ms, and each replaces the one before. The last is
        // due at 600 + 400 = 1000 ms, so nothing runs at 999. The replaced ones leave no event at
        // all, not even "cancelled", because they never started.
        debouncer.schedule(400ms, work(QStringLiteral("3")));
        spinEventLoop();
        QVERIFY(log->events.isEmpty());
        QVERIFY(debouncer.isPending());

        clock.advance(399ms);
        QVERIFY(log->events.isEmpty());
        clock.advance(1ms);
        QCOMPARE(log->events, QStringList{QStringLiteral("3 start")});
        clock.advance(100ms);
        QCOMPARE(log->events, (QStringList{QStringLiteral("3 start"), QStringLiteral("3 end")}));
        QVERIFY(!debouncer.isPending());
    }

    void debouncerReplacingARunningWorkCancelsIt() {
        async::ManualClock clock;
        auto log = std::make_shared<Log>();
        {
            // Lives in an inner scope so that it is destroyed while the log and the clock still
            // exist to show the effect.
            async::Debouncer debouncer(clock);
            debouncer.schedule(0ms, [log, &clock](async::CancelToken t) {
                return timedWork(log, QStringLiteral("old"), 1s, t, &clock);
            });
            // A delay of zero still goes through the clock, so the work needs this step to start.
            clock.advance(0ms);
            QCOMPARE(log->events, QStringList{QStringLiteral("old start")});

            debouncer.schedule(50ms, [log, &clock](async::CancelToken t) {
                return timedWork(log, QStringLiteral("new"), 1s, t, &clock);
            });
            // The running work is cancelled by the new request itself, not when the new delay
            // ends. Its coroutine hears of it on this turn.
            spinEventLoop();
            QCOMPARE(log->events.last(), QStringLiteral("old cancelled"));
            QVERIFY(debouncer.isPending());

            clock.advance(50ms);
            QCOMPARE(log->events.last(), QStringLiteral("new start"));
            // Covers work that is already running as well as a pending delay. isPending() is false
            // at once, before the work has noticed.
            debouncer.cancel();
            QVERIFY(!debouncer.isPending());
            spinEventLoop();
            QCOMPARE(log->events.last(), QStringLiteral("new cancelled"));

            debouncer.schedule(10ms, [log, &clock](async::CancelToken t) {
                return timedWork(log, QStringLiteral("orphan"), 1s, t, &clock);
            });
        }
        // Destroying the debouncer cancels what it had scheduled.
        spinEventLoop();
        // Well past the 10 ms delay and the 1 s of work, so an orphan that was still scheduled
        // would show up in the log.
        clock.advance(1min);
        QVERIFY(!log->events.join(u',').contains(QStringLiteral("orphan")));
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void coalescerRunsOnceMoreForAnyNumberOfRequests() {
        async::ManualClock clock;
        auto log = std::make_shared<Log>();
        int runs = 0;
        // The lambda has no co_ keyword, so it is a plain function: it counts and then hands on
        // the task of timedWork(). `runs` thus goes up within request().
        async::Coalescer coalescer([&]() -> QCoro::Task<> {
            ++runs;
            return timedWork(log, QString::number(runs), 1s, {}, &clock);
        });

        coalescer.request();
        QVERIFY(coalescer.isRunning());
        QCOMPARE(runs, 1);
        coalescer.request();
        coalescer.request();
        coalescer.request();
        // Three requests during a run set one flag; they are not counted.
        QVERIFY(coalescer.isAgainPending());
        QCOMPARE(runs, 1);

        clock.advance(1s);  // first run ends; the flag causes exactly one more
        QCOMPARE(runs, 2);
        QVERIFY(!coalescer.isAgainPending());
        clock.advance(1s);
        // The follow-up run had no request during it, so no third one starts.
        QCOMPARE(runs, 2);
        QVERIFY(!coalescer.isRunning());

        // Requests after the end start a new run; idle() waits for it.
        coalescer.request();
        auto done = std::make_shared<bool>(false);
        // The coroutine takes parameters instead of captures. The lambda object is gone after this
        // statement, but the arguments are copied into the coroutine and last through the wait.
        [](async::Coalescer* c, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await c->idle();
            *flag = true;
        }(&coalescer, done);
        QVERIFY(!*done);
        clock.advance(1s);
        QVERIFY(*done);
        QCOMPARE(runs, 3);
        QCOMPARE(log->events.count(QStringLiteral("3 end")), 1);
    }

    void detachedWorkRunsOnAndItsFailureIsLoggedAndCounted_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("failures");
        QTest::newRow("succeeds") << QStringLiteral("done") << 0;
        QTest::newRow("fails") << QStringLiteral("boom") << 1;
        // Called off: nothing went wrong.
        QTest::newRow("cancelled") << QStringLiteral("cancelled") << 0;
    }

    void detachedWorkRunsOnAndItsFailureIsLoggedAndCounted() {
        QFETCH(QString, ending);
        QFETCH(int, failures);
        // The counter is shared by the whole process, so failures from earlier tests have to be
        // cleared first.
        async::resetUnobservedFailures();
        async::ManualClock clock;
        bool finished = false;
        async::detach(backgroundWork(&clock, ending, &finished), lcToolkitTest, QStringLiteral("Background work"));
        QVERIFY(!finished);
        // Has to be set before the clock moves, because the warning is written during advance().
        // An expected message that does not come fails the test too.
        if (failures) QTest::ignoreMessage(QtWarningMsg, "Background work failed: boom");
        else QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        clock.advance(1s);
        QVERIFY(finished);
        QCOMPARE(async::unobservedFailures(), failures);
    }

    void coalescerKeepsGoingAfterAFailedRun() {
        async::resetUnobservedFailures();
        int runs = 0;
        async::Coalescer coalescer([&]() -> QCoro::Task<> {
            ++runs;
            throw std::runtime_error("boom");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being kept in the returned task.
            co_return;
        });
        QTest::ignoreMessage(QtWarningMsg, "Coalesced work failed: boom");
        coalescer.request();
        QCOMPARE(runs, 1);
        QVERIFY(!coalescer.isRunning());
        // One ignoreMessage() covers one warning, so the second run needs its own. That this run
        // starts at all shows that the failure did not leave the coalescer marked as running.
        QTest::ignoreMessage(QtWarningMsg, "Coalesced work failed: boom");
        coalescer.request();
        QCOMPARE(runs, 2);
        QCOMPARE(async::unobservedFailures(), 2);
    }

    void signalWaitEndsOnTheSignalACancelOrTheSendersEnd_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("the signal") << QStringLiteral("signal");
        QTest::newRow("a cancel") << QStringLiteral("cancel");
        QTest::newRow("the sender destroyed") << QStringLiteral("destroyed");
    }

    void signalWaitEndsOnTheSignalACancelOrTheSendersEnd() {
        QFETCH(QString, ending);
        // On the heap, so that the sender can be destroyed while the coroutine waits for it.
        auto bell = std::make_unique<Bell>();
        const async::CancelToken token;
        bool done = false;
        async::detach(waitForBell(bell.get(), token, &done), lcToolkitTest, QStringLiteral("Waiting"));
        spinEventLoop();
        QVERIFY(!done);

        if (ending == QStringLiteral("signal")) emit bell->rang();
        if (ending == QStringLiteral("cancel")) token.cancel();
        if (ending == QStringLiteral("destroyed")) bell.reset();
        // Never inside the emission or the cancel: on the next turn.
        QVERIFY(!done);
        spinEventLoop();
        QVERIFY(done);
        // A later signal reaches nobody.
        if (bell) emit bell->rang();
    }

    void signalWaitOnACancelledTokenDoesNotWait() {
        Bell bell;
        const async::CancelToken token;
        token.cancel();
        bool done = false;
        async::detach(waitForBell(&bell, token, &done), lcToolkitTest, QStringLiteral("Waiting"));
        // No turn of the event loop in between: the coroutine ran to its end inside detach().
        QVERIFY(done);
    }

    void sharedOperationGivesConcurrentCallersOneOutcome() {
        async::ManualClock clock;
        async::SharedOperation<QString> op;
        auto log = std::make_shared<Log>();
        int starts = 0;
        auto start = [&](QString value) {
            return [&, value](async::CancelToken token) -> QCoro::Task<QString> {
                ++starts;
                return delayedValue(value, token, &clock);
            };
        };

        // Five callers offer v0 to v4. The first one starts the flight and the others join it, so
        // their own start functions are never called and all five get v0.
        for (int i = 0; i < 5; ++i) caller(log, &op, start(QStringLiteral("v%1").arg(i)));
        QCOMPARE(starts, 1);
        QVERIFY(op.isRunning());
        clock.advance(1s);
        QCOMPARE(log->events, QStringList(5, QStringLiteral("got v0")));
        QVERIFY(!op.isRunning());

        // The next caller starts a new flight; an error reaches every caller.
        log->events.clear();
        auto failing = [&](async::CancelToken token) -> QCoro::Task<QString> {
            ++starts;
            return failAfter(token, &clock);
        };
        caller(log, &op, failing);
        caller(log, &op, failing);
        clock.advance(1s);
        // One start for the first five callers and one for these two.
        QCOMPARE(starts, 2);
        QCOMPARE(log->events, QStringList(2, QStringLiteral("error refused")));
    }

    void sharedOperationCancelLetsANewFlightStart() {
        async::ManualClock clock;
        async::SharedOperation<QString> op;
        auto log = std::make_shared<Log>();
        auto start = [&](QString value) {
            return [&, value](async::CancelToken token) { return delayedValue(value, token, &clock); };
        };

        caller(log, &op, start(QStringLiteral("old")));
        caller(log, &op, start(QStringLiteral("ignored")));
        // Ends the flight for both callers. The operation is free again at once, before they have
        // resumed.
        op.cancel();
        QVERIFY(!op.isRunning());
        // Starts while the two cancelled callers are still waiting for their turn, so the old
        // flight's end must not reach this caller.
        caller(log, &op, start(QStringLiteral("new")));
        spinEventLoop();
        QCOMPARE(log->events, QStringList(2, QStringLiteral("cancelled")));
        clock.advance(1s);
        QCOMPARE(log->events.last(), QStringLiteral("got new"));
    }

    void sharedOperationCompletingSynchronouslyStillAnswers() {
        async::SharedOperation<int> op;
        // The coroutine never suspends, so the value is there before run() has anything to wait
        // for. It must be delivered all the same.
        const int value = asynctest::run(op.run([](async::CancelToken) -> QCoro::Task<int> { co_return 42; }));
        QCOMPARE(value, 42);
        QVERIFY(!op.isRunning());
    }

    void cancellingAReplyWaitAbortsTheTransfer() {
        // A peer that accepts and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QNetworkAccessManager nam;
        // listen() was given no port and took a free one, so the address is built from what it
        // got.
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())));
        QNetworkReply* reply = nam.get(request);
        async::CancelToken token;
        auto finishedFlag = std::make_shared<bool>(false);
        [](QNetworkReply* r, async::CancelToken t, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await async::finished(r, t);
            *flag = true;
        }(reply, token, finishedFlag);
        // Waits until the connection has arrived at the peer, so that the cancel hits a transfer
        // that is really under way.
        QTRY_VERIFY(silent.hasPendingConnections() || silent.findChildren<QTcpSocket*>().size() > 0);

        token.cancel();
        // As with the other waits, the coroutine does not resume inside cancel(). After the event
        // loop has run it ends normally, so the flag is set and the error is read from the reply.
        QVERIFY(!*finishedFlag);
        QTRY_VERIFY(*finishedFlag);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // The reply belongs to whoever made the request, and Qt asks for deleteLater() rather than
        // a direct delete.
        reply->deleteLater();
    }

private:
    // No clock is passed, so this one waits on the system clock.
    static QCoro::Task<> sleepZero(async::CancelToken token) { co_await async::sleep(0ms, token); }

    // The value is taken by copy because it has to survive the second spent waiting.
    static QCoro::Task<QString> delayedValue(QString value, async::CancelToken token, async::Clock* clock) {
        co_await async::sleep(1s, token, *clock);
        co_return value;
    }

    // Fails after the wait and not at the start, so that a second caller can join the flight
    // before the error comes.
    static QCoro::Task<QString> failAfter(async::CancelToken token, async::Clock* clock) {
        co_await async::sleep(1s, token, *clock);
        throw std::runtime_error("refused");
    }
};

QTEST_GUILESS_MAIN(TestAsyncToolkit)
}  // namespace tst_AsyncToolkit
#include "tst_AsyncToolkit.moc"

/*
 * Gives tasks without an awaiter a place for their exceptions to end: one log line and one count.
 * watch() catches what the task throws and hands it to reportUnobservedFailure(), which sorts out
 * cancellations. detachAndWait() builds on the same path and adds a nested event loop, so other
 * events are handled while it waits.
 */
#include "Support/AsyncDetach.h"

#include "Support/AsyncClock.h"
#include "Support/ServiceError.h"

#include <QEventLoop>
#include <QPointer>

#include <atomic>
#include <exception>
#include <memory>

namespace async {

namespace {
std::atomic<int> failures{0};
}  // namespace

QCoro::Task<> detail::watch(QCoro::Task<> task, LogCategory category, QString what) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportUnobservedFailure(category, what, std::current_exception());
    }
}

void reportUnobservedFailure(LogCategory category, const QString& what, std::exception_ptr failure) {
    const FailureDescription description = describeFailure(failure);
    if (description.cancelled) {
        qCDebug(category, "%s", qUtf8Printable(what + QStringLiteral(" was cancelled")));
        return;
    }
    ++failures;
    qCWarning(category, "%s", qUtf8Printable(what + QStringLiteral(" failed: ") + description.logged()));
}

bool detachAndWait(QCoro::Task<> task, Clock& clock, std::chrono::milliseconds limit, LogCategory category,
                   const QString& what) {
    // Shared with the task, which may end after the limit has passed and this function has
    // returned; `loop` is null by then, so nothing is told to quit.
    struct Wait {
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    const auto wait = std::make_shared<Wait>();
    const auto run = [](QCoro::Task<> task, std::shared_ptr<Wait> wait) -> QCoro::Task<> {
        // The end is noted however the task ends; detach() logs a failure.
        std::exception_ptr failure;
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        wait->done = true;
        if (wait->loop) wait->loop->quit();
        // Thrown on only after the end is noted, so that watch() can log it.
        if (failure) std::rethrow_exception(failure);
    };
    detach(run(std::move(task), wait), category, what);
    // A task that never suspends has ended inside detach(), before there was a loop to quit;
    // exec() would then sit out the whole limit.
    if (wait->done) return true;
    QEventLoop loop;
    wait->loop = &loop;
    const Clock::TimerId timer = clock.startTimer(limit, [&loop] { loop.quit(); });
    loop.exec();
    // The timer's function refers to the local loop, so it must not fire after this function
    // returns.
    clock.stopTimer(timer);
    return wait->done;
}

int unobservedFailures() { return failures.load(); }

void resetUnobservedFailures() { failures.store(0); }

}  // namespace async

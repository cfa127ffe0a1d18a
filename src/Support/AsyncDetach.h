#pragma once

// The one way to start a task that nobody awaits. The task runs to its end on
// its own; when it fails, the failure is logged under the owner's logging
// category as "<what> failed: <description>" and counted, so a test can check
// that no background work failed unseen. A cancellation is no failure.

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <chrono>
#include <exception>

namespace async {

// A logging category as Logging.h declares it (lcStore, lcSync …).
using LogCategory = const QLoggingCategory& (*)();

namespace detail {
QCoro::Task<> watch(QCoro::Task<> task, LogCategory category, QString what);
template <class T>
QCoro::Task<> discardValue(QCoro::Task<T> task) {
    co_await std::move(task);
}
}  // namespace detail

// Lets `task` run on with nobody waiting for it. `category` is the owner's
// logging category; `what` names the work in the log line.
inline void detach(QCoro::Task<> task, LogCategory category, const QString& what) {
    // The watcher owns the task; its own handle is dropped here and it runs on by itself.
    [[maybe_unused]] auto watcher = detail::watch(std::move(task), category, what);
}

template <class T>
void detach(QCoro::Task<T> task, LogCategory category, const QString& what) {
    detach(detail::discardValue(std::move(task)), category, what);
}

class Clock;

// Starts `task` as detach() does and runs the event loop until it has ended or
// `limit` has passed on `clock`, whichever comes first; whether it ended. For
// work that must still go out when the program quits.
bool detachAndWait(QCoro::Task<> task, Clock& clock, std::chrono::milliseconds limit, LogCategory category,
                   const QString& what);

// Logs and counts a failure of work nobody awaits, as detach() does; for loops
// that must carry on after a failed run. A cancellation is only noted.
void reportUnobservedFailure(LogCategory category, const QString& what, std::exception_ptr failure);

// How many detached tasks failed since the process started (or the last reset).
int unobservedFailures();
// Tests: starts the count again from zero.
void resetUnobservedFailures();

}  // namespace async

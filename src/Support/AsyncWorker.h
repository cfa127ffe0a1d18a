#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Work that would hold the main thread too long (reading a large answer,
// decoding an image) runs on the global thread pool while the caller's
// coroutine waits; it resumes on its own thread with the result.
namespace async {

enum class WorkerPriority { normal, low };

// Runs `work` on a pool thread and hands back its result, or rethrows what it
// threw. `work` must not touch objects of the caller's thread.
template <class Work>
QCoro::Task<std::invoke_result_t<Work&>> onWorker(Work work, WorkerPriority priority = WorkerPriority::normal) {
    using Result = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Result>, "onWorker hands back a value");
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, outcome, priority, work = std::move(work)]() mutable {
        const QThread::Priority before = QThread::currentThread()->priority();
        if (priority == WorkerPriority::low) QThread::currentThread()->setPriority(QThread::LowPriority);
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        // A pool thread's own priority reads as "inherit", which cannot be set back.
        if (priority == WorkerPriority::low)
            QThread::currentThread()->setPriority(before == QThread::InheritPriority ? QThread::NormalPriority
                                                                                     : before);
        promise->finish();
    });
    co_await done;
    if (outcome->error) std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

}  // namespace async

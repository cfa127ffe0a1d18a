#include "Support/AsyncDetach.h"

#include "Support/ServiceError.h"

#include <atomic>
#include <exception>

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

int unobservedFailures() { return failures.load(); }

void resetUnobservedFailures() { failures.store(0); }

}  // namespace async

/*
 * Boils an exception down to a FailureDescription. The exception_ptr overload rethrows to recover
 * the object and hands a std::exception to the other overload, which asks ServiceError's virtual
 * methods or falls back on what().
 */
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

FailureDescription describeFailure(const std::exception& failure) {
    FailureDescription description;
    const auto* error = dynamic_cast<const ServiceError*>(&failure);
    if (!error) {
        description.text = QString::fromUtf8(failure.what());
        return description;
    }
    description.text = error->message();
    description.cancelled = error->isCancellation();
    // Cancellation wins over unreachable: a called-off transfer keeps its own message instead of
    // reading as a server failure.
    if (error->isUnreachable() && !description.cancelled) {
        description.detail = description.text;
        description.text = QString::fromLatin1(ServiceError::kUnreachable);
    }
    if (error->endsSession()) description.sessionEnd = error->sessionEndReason();
    return description;
}

QString FailureDescription::logged() const { return detail.isEmpty() ? text : detail; }

FailureDescription describeFailure(std::exception_ptr failure, const QString& fallback) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return describeFailure(e);
    } catch (...) {
        return {fallback, std::nullopt, false};
    }
}

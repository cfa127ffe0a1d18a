#include "Support/ServiceError.h"

FailureDescription describeFailure(const std::exception& failure) {
    FailureDescription description;
    const auto* error = dynamic_cast<const ServiceError*>(&failure);
    if (!error) {
        description.text = QString::fromUtf8(failure.what());
        return description;
    }
    description.text = error->message();
    description.cancelled = error->isCancellation();
    if (error->endsSession()) description.sessionEnd = error->sessionEndReason();
    return description;
}

FailureDescription describeFailure(std::exception_ptr failure, const QString& fallback) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return describeFailure(e);
    } catch (...) {
        return {fallback, std::nullopt, false};
    }
}

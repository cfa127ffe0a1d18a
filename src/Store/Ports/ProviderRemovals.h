#pragma once

#include <QCoroTask>

namespace ports {

// Provider removals the server refused earlier. Never throws.
class ProviderRemovals {
public:
    virtual ~ProviderRemovals() = default;
    virtual QCoro::Task<> retryDeferredRemovals() = 0;
};

}  // namespace ports

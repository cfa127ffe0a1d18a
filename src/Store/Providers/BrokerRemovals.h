#pragma once

#include "Services/Providers/ProviderClient.h"
#include "Store/Ports/ProviderRemovals.h"

// The store's default provider removals: the broker client's deferred
// removals, replayed in every full refresh.
class BrokerRemovals final : public ports::ProviderRemovals {
public:
    explicit BrokerRemovals(const ProviderClient& providers = ProviderClient::shared()) : m_providers(providers) {}
    QCoro::Task<> retryDeferredRemovals() override { return m_providers.retryDeferredRemovals(); }

private:
    ProviderClient m_providers;
};

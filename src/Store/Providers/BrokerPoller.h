#pragma once

#include "Services/Providers/ProviderClient.h"
#include "Store/Ports/ProviderPoller.h"

// The store's default re-read of a provider account: the broker client's poll.
class BrokerPoller final : public ports::ProviderPoller {
public:
    explicit BrokerPoller(const ProviderClient& providers = ProviderClient::shared()) : m_providers(providers) {}
    QCoro::Task<> poll(ProviderKind kind, QString externalId, QStringList calendarIds) override;

private:
    ProviderClient m_providers;
};

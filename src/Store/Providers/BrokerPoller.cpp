#include "Store/Providers/BrokerPoller.h"

QCoro::Task<> BrokerPoller::poll(ProviderKind kind, QString externalId, QStringList calendarIds) {
    // The calendar operations need no more than that the server has been asked.
    co_await m_providers.poll(kind, std::move(externalId), std::move(calendarIds));
}

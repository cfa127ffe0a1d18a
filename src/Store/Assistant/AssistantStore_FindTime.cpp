// The find-time card's plans, asked of the server through the assistant's client.

#include "Store/Assistant/AssistantStore.h"

QCoro::Task<FindTimePlan> AssistantStore::findTime(QString text, std::optional<QDateTime> day) {
    // A copy: the request may outlive the store it was asked of.
    const AssistantAPI api = m_api;
    auto plan = api.findTime(std::move(text), std::move(day));
    co_return co_await std::move(plan);
}

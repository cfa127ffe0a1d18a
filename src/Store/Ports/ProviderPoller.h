#pragma once

#include "Services/Providers/ProviderRecords.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace ports {

// Asks the server to read a provider account again now, after a write to it.
class ProviderPoller {
public:
    virtual ~ProviderPoller() = default;
    // `externalId` is the account's e-mail for a calendar account; an empty list
    // of calendars reads them all. Throws what the server client throws.
    virtual QCoro::Task<> poll(ProviderKind kind, QString externalId, QStringList calendarIds) = 0;
};

}  // namespace ports

#pragma once

#include "Services/Providers/ProviderRecords.h"

#include <QList>

namespace ports {

// The Fireflies connections, kept in step with the server's list of them, and
// the key they are reconnected with.
class FirefliesStatus {
public:
    virtual ~FirefliesStatus() = default;
    // The server's "fireflies" records, in its order.
    virtual void mirrorFireflies(const QList<ProviderConnection>& records) = 0;
    // Opens the sheet that asks for the Fireflies key (a reconnect has no sign-in).
    virtual void askForFirefliesKey() = 0;
};

}  // namespace ports

#pragma once

#include "Services/ProviderRecords.h"

#include <QList>

namespace ports {

// The Fireflies connections, kept in step with the server's list of them.
class FirefliesStatus {
public:
    virtual ~FirefliesStatus() = default;
    // The server's "fireflies" records, in its order.
    virtual void mirrorFireflies(const QList<ProviderConnection>& records) = 0;
};

}  // namespace ports

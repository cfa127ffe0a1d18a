#pragma once

#include "Models/ReauthNeed.h"

#include <QList>

namespace ports {

// The connections that must be signed in again.
class Reconnects {
public:
    virtual ~Reconnects() = default;
    virtual QList<ReauthNeed> reauthNeeds() const = 0;
    // Replaces the running connect attempt with the reconnect flow of `need`.
    virtual void reconnect(const ReauthNeed& need) = 0;
};

}  // namespace ports

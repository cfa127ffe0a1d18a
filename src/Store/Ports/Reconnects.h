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
    // Announces a need whose flag has just been set (once), or withdraws it when
    // the flag has just cleared.
    virtual void setReauth(const ReauthNeed& need, bool needed, bool wasNeeded) = 0;
    // Removes every reconnect notice of `id` and its system notification.
    virtual void resolveReauth(const QString& id) = 0;
};

}  // namespace ports

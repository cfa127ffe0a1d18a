#pragma once

#include <QString>

namespace ports {

// The system notifications that ask the user to reconnect an account.
class ReauthNotifications {
public:
    virtual ~ReauthNotifications() = default;
    // Posts "<title> needs reconnecting" with the Reconnect action, keyed "reauth.<id>".
    virtual void notifyReauthNeeded(const QString& id, const QString& title, const QString& detail) = 0;
    // Withdraws the delivered and pending notification "reauth.<id>".
    virtual void clearReauthNotification(const QString& id) = 0;
};

}  // namespace ports

#pragma once

#include <QString>

namespace ports {

// System notifications, as the settings hook and the answers to invitations reach them.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Withdraws the invitation's notification and its reminder, delivered or pending.
    virtual void clearInvite(const QString& eventID) = 0;
    // Withdraws the pending reminders of unanswered invitations.
    virtual void clearInviteReminders() = 0;
};

}  // namespace ports

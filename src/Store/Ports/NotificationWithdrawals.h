#pragma once

#include <QString>

namespace ports {

// Withdrawing invitations' system notifications, as the settings hook and the
// answers to invitations reach them.
class NotificationWithdrawals {
public:
    virtual ~NotificationWithdrawals() = default;
    // Withdraws the invitation's notification and its reminder, delivered or pending.
    virtual void clearInvite(const QString& eventID) = 0;
    // Withdraws the pending reminders of unanswered invitations.
    virtual void clearInviteReminders() = 0;
};

}  // namespace ports

#pragma once

namespace ports {

// System notifications, as the settings hook reaches them.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Withdraws the pending reminders of unanswered invitations.
    virtual void clearInviteReminders() = 0;
};

}  // namespace ports

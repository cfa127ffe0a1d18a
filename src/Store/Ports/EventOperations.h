#pragma once

#include "Models/CalendarEvent.h"

#include <QList>

namespace ports {

// The calendar event operations the store's hooks and feed publishing reach.
class EventOperations {
public:
    virtual ~EventOperations() = default;
    // The events still waiting for the user's reply, earliest first, one per recurring series.
    virtual QList<CalendarEvent> computeInvitesNeedingReply() = 0;
    // Announces invitations that were not announced yet.
    virtual void announceInvites() = 0;
    // Hands the start alerts of the next day to the notifier, soon.
    virtual void scheduleEventStartAlertsSoon() = 0;
    // Puts the timed alerts and reminders back on their moments after a sleep or a clock change.
    virtual void retimeAlerts() = 0;
};

}  // namespace ports

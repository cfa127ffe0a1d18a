#pragma once

#include "Models/CalendarEvent.h"

namespace ports {

// Changes the user makes to calendar events.
class EventChanges {
public:
    virtual ~EventChanges() = default;
    // Cancels the event, or asks first whether to tell its guests; refusals
    // and failures go to the store's error line.
    virtual void cancelEvent(const CalendarEvent& event) = 0;
};

}  // namespace ports

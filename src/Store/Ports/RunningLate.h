#pragma once

#include "Models/CalendarEvent.h"

namespace ports {

// What the meeting notification's running-late button opens.
class RunningLate {
public:
    virtual ~RunningLate() = default;
    virtual void openRunningLate(const CalendarEvent& event) = 0;
};

}  // namespace ports

#pragma once

#include "Models/CalendarEvent.h"

#include <QCoroTask>
#include <QString>

namespace ports {

// What the notifications' meeting buttons do with an event.
class EventResponses {
public:
    virtual ~EventResponses() = default;
    virtual void openRunningLate(const CalendarEvent& event) = 0;
    // Answers an invitation; never throws.
    virtual QCoro::Task<> respond(CalendarEvent event, QString response) = 0;
};

}  // namespace ports

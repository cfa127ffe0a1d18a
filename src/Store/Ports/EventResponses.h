#pragma once

#include "Models/CalendarEvent.h"

#include <QCoroTask>
#include <QString>

namespace ports {

// Answers to invitations, as the notifications' buttons give them.
class EventResponses {
public:
    virtual ~EventResponses() = default;
    // Answers an invitation; never throws.
    virtual QCoro::Task<> respond(CalendarEvent event, QString response) = 0;
};

}  // namespace ports

#pragma once

#include "Models/CalendarEvent.h"

#include <QCoroTask>
#include <QString>
#include <QUuid>

namespace ports {

// Where the notifications' buttons lead in the windows and the calendar.
class Navigation {
public:
    virtual ~Navigation() = default;
    virtual void revealTask(const QUuid& taskID) = 0;
    virtual void showToday() = 0;
    virtual void revealEvent(const QString& eventID) = 0;
    virtual void openRunningLate(const CalendarEvent& event) = 0;
    // Answers an invitation; never throws.
    virtual QCoro::Task<> respond(CalendarEvent event, QString response) = 0;
};

}  // namespace ports

#pragma once

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CalendarWriter;

namespace ports {

// What the task operations and the digests use of the calendar: the user's own busy time, the
// calendars a task's time block may go to, their writers, the re-read after a
// write and the undo capsule.
class TaskCalendar {
public:
    virtual ~TaskCalendar() = default;
    // Visible timed events of the calendars the user can write, on the local day of `day`.
    virtual QList<CalendarEvent> myTimedEvents(const QDateTime& day) = 0;
    // The event's title as shown everywhere, without the user's own names.
    virtual QString displayTitle(const CalendarEvent& event) = 0;
    virtual QList<GCalendar> writableCalendars() const = 0;
    // None while the program has no writer for that account's service.
    virtual std::unique_ptr<CalendarWriter> calendarAPI(const QString& email) const = 0;
    // Asks the server to read these calendars again and publishes the feed; never throws.
    virtual QCoro::Task<> pollAndPull(QString email, QStringList calendarIds) = 0;
    // Offers to take the change back for a few seconds.
    virtual void offerUndoEdit(const QString& message, std::function<void()> undo) = 0;
};

}  // namespace ports

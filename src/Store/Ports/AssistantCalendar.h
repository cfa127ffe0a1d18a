#pragma once

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Store/Events/EventEdits.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace ports {

// The calendar operations the assistant's action executor carries out. Each
// throws when it did not happen: a refusal or a question left to the user as
// PlenwickExecutionError, a failed write as the writer's error (the change put
// back first).
class AssistantCalendar {
public:
    virtual ~AssistantCalendar() = default;
    // The writable calendar an action's loose naming comes to; none without one.
    virtual std::optional<GCalendar> plenwickCalendar(const std::optional<QString>& accountEmail,
                                                      const std::optional<QString>& calendarId) const = 0;
    // Creates the event in plenwickCalendar()'s calendar (noCalendar without one), at least 5 minutes long.
    virtual QCoro::Task<CalendarEvent> plenwickCreateEvent(QString title, QDateTime start, QDateTime end,
                                                           QStringList guests, std::optional<QString> accountEmail,
                                                           std::optional<QString> calendarId,
                                                           std::optional<QString> location,
                                                           std::optional<QString> notes, bool addMeet) = 0;
    // `userOK`: the user's OK was given on a card that named the event's guests.
    // Without it a meeting with guests is refused untouched: nobody hears of a
    // change the user did not OK.
    virtual QCoro::Task<> plenwickMoveEvent(CalendarEvent event, QDateTime start, QDateTime end, bool userOK) = 0;
    virtual QCoro::Task<> plenwickEditEvent(CalendarEvent event, EventEdits edits, bool notifyGuests, bool userOK) = 0;
    virtual QCoro::Task<> plenwickCancelEvent(CalendarEvent event, bool notifyGuests, bool userOK) = 0;
    // Deletes the event with this key without telling its guests; an unknown key does nothing.
    virtual QCoro::Task<> plenwickDeleteEvent(QString key) = 0;
    // Reads the calendar of the event with this key afresh from its provider, so
    // what is judged next is the event as it stands now (a guest invited from
    // another device included). Never throws; an unknown key does nothing.
    virtual QCoro::Task<> plenwickReread(QString key) = 0;
    // Answers an invitation as the user's own answer does, and throws when the answer did not go through.
    virtual QCoro::Task<> plenwickRespond(CalendarEvent event, QString status) = 0;
};

}  // namespace ports

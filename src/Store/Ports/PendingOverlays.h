#pragma once

#include "Models/CalendarEvent.h"

#include <QList>
#include <QSet>
#include <QString>

class Calendar;

namespace ports {

// The user's local calendar changes laid over the feed until it carries them.
// Each prunes its own entries by age, then changes the list in place.
class PendingOverlays {
public:
    virtual ~PendingOverlays() = default;
    // False while all four are empty: publishing then leaves the feed's list as it is.
    virtual bool hasPendingOverlays() const = 0;
    virtual void applyPendingReplies(QList<CalendarEvent>& events) = 0;
    virtual void applyPendingEdits(QList<CalendarEvent>& events) = 0;
    // Pending creates whose key is in `hidden` stay pending without being shown.
    virtual void applyPendingCreates(QList<CalendarEvent>& events, const QSet<QString>& hidden) = 0;
    virtual void applyPendingRemovals(QList<CalendarEvent>& events) = 0;
    // The pending all-day events, and the pending changes of the feed's all-day
    // events, laid out in `from` laid out on the same days in `to` (the
    // machine's zone changed); called before the feed's own events move.
    virtual void carryAllDay(const Calendar& from, const Calendar& to) = 0;
};

}  // namespace ports

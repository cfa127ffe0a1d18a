#pragma once

#include "Models/CalendarEvent.h"
#include "Models/EventDraft.h"
#include "Models/SlotPrompt.h"

#include <QString>

#include <optional>

namespace ports {

// What the calendar's writes change of the selection and the composer: a
// vanished event's details close, a created event is pointed at, a create
// from the composer closes it.
class EventSelection {
public:
    virtual ~EventSelection() = default;
    // Closes the selection, the inspector and the popover when they are this event's.
    virtual void closeDetails(const QString& eventID) = 0;
    // Selects the event on the calendar with its details popover hanging from `anchor`.
    virtual void showPopover(const CalendarEvent& event, const QString& anchor) = 0;
    // Selects the event on the calendar with its details in the inspector.
    virtual void select(const CalendarEvent& event) = 0;
    // The composer floats over a slot of the grid.
    virtual bool isComposerFloating() const = 0;
    virtual void setComposer(std::optional<EventDraft> draft) = 0;
    virtual void setComposerSlot(std::optional<SlotPrompt> slot) = 0;
};

}  // namespace ports

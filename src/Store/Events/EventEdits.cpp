/*
 * Reads an event's editable fields and merges edits into its current state, comparing with the
 * baseline to tell what the user touched.
 */
#include "Store/Events/EventEdits.h"

#include "Models/CalendarEvent.h"

EventEdits EventEdits::of(const CalendarEvent& event) {
    return {event.title, event.location.value_or(QString()), event.descriptionText.value_or(QString()), event.start,
            event.end};
}

bool EventEdits::changed(const CalendarEvent& event) const { return !(*this == of(event)); }

EventEdits EventEdits::applied(const CalendarEvent& event, const EventEdits& baseline) const {
    EventEdits merged = of(event);
    // Baseline "A", edits "A", event now "B": "B" stays. With edits "C", "C" wins over "B".
    if (title != baseline.title) merged.title = title;
    if (location != baseline.location) merged.location = location;
    if (notes != baseline.notes) merged.notes = notes;
    // The times go together: a new start without its end would be a new length.
    if (start != baseline.start || end != baseline.end) {
        merged.start = start;
        merged.end = end;
    }
    return merged;
}

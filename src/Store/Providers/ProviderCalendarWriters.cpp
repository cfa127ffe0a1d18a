/*
 * Picks and builds the calendar writer for an account's provider, handing the caller ownership.
 */
#include "Store/Providers/ProviderCalendarWriters.h"

ProviderCalendarWriters& ProviderCalendarWriters::program() {
    static ProviderCalendarWriters writers;
    return writers;
}

std::unique_ptr<CalendarWriter> ProviderCalendarWriters::calendarAPI(const QString& email, CalendarProvider provider) {
    switch (provider) {
    case CalendarProvider::microsoft: return std::make_unique<GraphCalendarAPI>(email, m_setup.graph);
    // Google leaves the switch for the return below, which gives every path a writer.
    case CalendarProvider::google: break;
    }
    return std::make_unique<GoogleCalendarAPI>(email, m_setup.google);
}

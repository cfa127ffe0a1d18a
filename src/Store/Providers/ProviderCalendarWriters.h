#pragma once

#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Store/Ports/CalendarWriters.h"

// The program's choice of calendar writer: Microsoft Graph for an Outlook
// account, Google Calendar for every other one. Each writer is made afresh
// for the call and asks its provider's sign-in object for a token before
// every request.
class ProviderCalendarWriters final : public ports::CalendarWriters {
public:
    // What the writers are built on; empty fields are the program's own
    // (GoogleAuth's and MicrosoftAuth's tokens, the configured roots).
    struct Setup {
        GoogleCalendarAPI::Setup google{};
        GraphCalendarAPI::Setup graph{};
    };

    ProviderCalendarWriters() = default;
    explicit ProviderCalendarWriters(Setup setup) : m_setup(std::move(setup)) {}

    // The program's own, kept for the whole process (it outlives every store).
    static ProviderCalendarWriters& program();

    std::unique_ptr<CalendarWriter> calendarAPI(const QString& email, CalendarProvider provider) override;

private:
    Setup m_setup;
};

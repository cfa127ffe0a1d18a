#pragma once

#include "Models/CalendarProvider.h"

#include <QString>

#include <memory>

class CalendarWriter;

namespace ports {

// The store's choice of calendar writer for a connected account.
class CalendarWriters {
public:
    virtual ~CalendarWriters() = default;
    // The writer of the account with this e-mail at its provider; none when
    // the program cannot write to that provider.
    virtual std::unique_ptr<CalendarWriter> calendarAPI(const QString& email, CalendarProvider provider) = 0;
};

}  // namespace ports

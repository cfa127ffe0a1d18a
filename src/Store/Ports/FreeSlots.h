#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace ports {

// Where a task of some length fits on the user's calendar.
class FreeSlots {
public:
    virtual ~FreeSlots() = default;
    // The earliest free start inside the working hours of the day of `day` or
    // of the days after it; `ignoring` names a task whose own time counts as free.
    virtual QDateTime nextFreeSlot(const QDateTime& day, int durationMinutes, std::optional<QUuid> ignoring) = 0;
};

}  // namespace ports

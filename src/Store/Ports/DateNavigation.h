#pragma once

#include <QDateTime>

namespace ports {

// Moving the calendar to a time, as selections that reveal something need it.
class DateNavigation {
public:
    virtual ~DateNavigation() = default;
    // Selects the day of `date`, counted as a navigation.
    virtual void jump(const QDateTime& date) = 0;
    // Selects the day of `time` when the calendar's current mode does not show it.
    virtual void bringIntoView(const QDateTime& time) = 0;
};

}  // namespace ports

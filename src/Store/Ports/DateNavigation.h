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
    virtual QDateTime selectedDay() const = 0;
    // Selects the day of `date` as the selection's own change (not a navigation).
    virtual void selectDay(const QDateTime& date) = 0;
    // The month view gives way to the week view; day and week stay.
    virtual void leaveMonthMode() = 0;
};

}  // namespace ports

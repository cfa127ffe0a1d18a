#pragma once

// The day's summary worked out on this machine from the events and tasks the
// store holds: meeting minutes, focus time left, the day's tasks and meetings,
// and a strip of the working hours in which meetings, scheduled tasks and the
// gaps between them follow each other without overlap.

#include "Models/CalendarEvent.h"
#include "Models/PlenwickBrief.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>

struct LocalBrief {
    qint64 meetingMinutes = 0;
    qint64 focusMinutes = 0;
    qint64 taskCount = 0;
    qint64 meetingCount = 0;
    QList<PlenwickBrief::Segment> segments;

    bool operator==(const LocalBrief&) const = default;

    struct Inputs {
        // Midnight of the day and of the day after, local time.
        QDateTime dayStart;
        QDateTime nextDayStart;
        QDateTime workStart;
        QDateTime workEnd;
        QDateTime now;
        // The user's own timed events of the day.
        QList<CalendarEvent> meetings;
        // The tasks scheduled on the day.
        QList<TaskItem> scheduled;
        // Every task, for the count of the day's open ones.
        QList<TaskItem> tasks;
    };

    // A gap this long or longer (whole minutes) is time to focus.
    static constexpr qint64 kFocusGapMinutes = 45;

    static LocalBrief compute(const Inputs& in);
};

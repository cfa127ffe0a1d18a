#pragma once

// The data the screenshot scenes draw: a Tuesday at 10:12, one Google account with
// two calendars, a week of events with overlaps and tasks from several sources.
// Fixed values only, so every run draws the same pictures.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>

struct ShotFixture {
    QDateTime now;  // Tuesday 10:12 local time
    QList<GoogleAccount> accounts;
    QList<GCalendar> calendars;
    QList<CalendarEvent> events;
    QList<TaskItem> tasks;

    static ShotFixture build();
};

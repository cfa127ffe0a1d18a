#pragma once

// The texts of the morning brief and the end-of-day summary: pure functions of
// the tasks and the user's own timed events, in the current calendar.

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace digest {

enum class Kind { morning, eod };

// The composed text of one digest.
struct Copy {
    QString title;
    // One line of at most 220 characters.
    QString body;

    bool operator==(const Copy&) const = default;
};

// What a digest reads of the store.
struct Inputs {
    QList<TaskItem> tasks;
    // The user's timed events overlapping the day, by start (cancelled and declined ones included).
    QList<CalendarEvent> myTimedEvents;
    // An event's title as shown everywhere; its own title when empty.
    std::function<QString(const CalendarEvent&)> displayTitle;
};

// The digest of `kind` for the local day of `day`; `moment` says what is past already.
Copy content(Kind kind, const QDateTime& day, const QDateTime& moment, const Inputs& inputs);

// Line feeds made spaces, trimmed, and past 40 characters cut to 39 plus "…".
QString shortTitle(const QString& title);

}  // namespace digest

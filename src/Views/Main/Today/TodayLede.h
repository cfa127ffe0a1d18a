#pragma once

// The one sentence under the Today page's greeting: how many meetings the user
// has today, the focus blocks the assistant holds, and how many things wait
// for the user's OK. "Two meetings, a 90-minute focus block Plenwick is
// holding for you, and one thing waiting on your OK in Plenwick."

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

class TodayLede {
public:
    struct Input {
        QDateTime now;
        // The user's own timed events of now's day.
        QList<CalendarEvent> events;
        // The tasks scheduled on now's day.
        QList<TaskItem> tasks;
        QSet<QString> heldEventKeys;
        QSet<QUuid> heldTaskIDs;
        // The entries waiting for the user in the assistant.
        int waiting = 0;
    };

    // Meetings are the events not declined and not cancelled: those not held
    // count, whenever they were; a held one not yet over is a focus block of its
    // length, as is a held task not completed and not yet over. A held item
    // that does not end after it starts gives no block.
    static QString sentence(const Input& input);

private:
    // "zero" to "twelve", then digits.
    static QString word(int count);
    // "half-hour", "one-hour", "45-minute".
    static QString length(qint64 minutes);
    // "a" or "an", by the adjective's written first letter or digits.
    static QString article(const QString& adjective);
};

#pragma once

#include "Models/GuestPick.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

// An event being composed in the event composer (identity: id).
struct EventDraft {
    QUuid id = QUuid::createUuid();
    QString title;
    QString calendarKey;  // the target calendar's key (account e-mail, "|", calendar id)
    QDateTime start;
    qint64 durationMinutes = 0;
    bool addMeet = false;     // add a video meeting when creating
    QList<GuestPick> guests;  // in the order chosen
    QString location;         // "" for none
    QString notes;            // "" for none

    bool operator==(const EventDraft&) const = default;
};

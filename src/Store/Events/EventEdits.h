#pragma once

#include <QDateTime>
#include <QString>

// The five fields of an event the user edits, as they were on screen right
// after a change.
struct EventEdits {
    QString title;
    // "" for none.
    QString location;
    // "" for none.
    QString notes;
    QDateTime start;
    QDateTime end;

    bool operator==(const EventEdits&) const = default;
};

#pragma once

// A removed task's time block, still to be deleted from its calendar.

#include "Models/JsonCodec.h"

#include <QString>

struct BlockToDelete {
    // "<account e-mail>|<calendar id>".
    QString calendarKey;
    QString eventId;
    // The task's title, for the log line of a failed delete.
    QString title;
    bool operator==(const BlockToDelete&) const = default;

    QString eventKey() const { return calendarKey + u'|' + eventId; }
    // All keys are required.
    static BlockToDelete decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

#pragma once

// An answer to an invitation shown at once, until the feed carries it.

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>

struct PendingReply {
    // "accepted", "tentative" or "declined".
    QString status;
    QDateTime at;

    bool operator==(const PendingReply&) const = default;

    // Both keys are required.
    static PendingReply decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

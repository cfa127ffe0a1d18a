#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One connected Fireflies account (identity: id).
struct FirefliesConnection {
    QString id;
    QString email;
    QString name;
    bool isEnabled = true;
    bool needsReauth = false;
    std::optional<QDateTime> lastSync;
    // Take every participant's action items, not only the user's own.
    bool includeEveryone = false;

    bool operator==(const FirefliesConnection&) const = default;

    static FirefliesConnection decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const FirefliesConnection& connection, size_t seed = 0);

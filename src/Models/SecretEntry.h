#pragma once

// One credential carried between the user's machines, with the time it last
// changed so the newer of two copies wins.

#include "Models/JSONValue.h"
#include "Models/JsonCodec.h"

#include <QDateTime>

#include <cstddef>

struct SecretEntry {
    // Any JSON value, null included.
    JSONValue value;
    QDateTime updatedAt;

    bool operator==(const SecretEntry&) const = default;

    static SecretEntry decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const SecretEntry& entry, size_t seed = 0);

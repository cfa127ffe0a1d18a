#pragma once

#include "Models/JsonCodec.h"

#include <QString>

// A Linear label with its colour; also the label type of mirrored Linear
// issues and GitHub items.
struct LinearLabel {
    QString name;
    QString colorHex;  // hexadecimal colour text

    bool operator==(const LinearLabel&) const = default;

    static LinearLabel decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const LinearLabel& label, size_t seed = 0);

#pragma once

// Reading the work-tool services' answers as tolerantly as they are sent:
// one odd element of a list is skipped instead of failing the whole answer,
// and a text may come as a number.

#include "Models/JsonCodec.h"

#include <QList>
#include <QString>

#include <optional>

namespace worktooljson {

// The elements of the array under `key` that read as T, in order; a missing,
// null or non-array member gives an empty list.
template <class T>
QList<T> each(json::ObjectReader& r, QLatin1StringView key) {
    QList<T> out;
    const json::Value v = r.find(key);
    if (!v.isArray()) return out;
    for (const json::Value element : v.elements()) {
        try {
            out.push_back(json::Codec<T>::decode(element, r.decoder()));
        } catch (const json::DecodeError&) {
        }
    }
    return out;
}

// A string member, or a number written as its text ("1767222000"); absent otherwise.
std::optional<QString> text(json::ObjectReader& r, QLatin1StringView key);

}  // namespace worktooljson

#pragma once

// Small helpers for tables of record JSON cases.

#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace decodechecks {

// A decoder whose moment of decoding is `now`, so defaults taken at read time are known.
inline json::Decoder decoderAt(const QDateTime& now, json::DateForm dates = json::DateForm::Iso8601) {
    json::Decoder d(dates);
    d.setNow(now);
    return d;
}

// The decode error that reading `text` as T raises, or nothing when it reads.
template <class T>
std::optional<json::DecodeError> decodeFailure(const QByteArray& text, json::DateForm dates = json::DateForm::Iso8601) {
    try {
        json::fromBytes<T>(text, dates);
    } catch (const json::DecodeError& e) {
        return e;
    }
    return std::nullopt;
}

// Compact JSON of a record, for failure messages.
template <class T>
char* describe(const T& value, json::DateForm dates = json::DateForm::Iso8601) {
    try {
        return qstrdup(json::toBytes(value, dates).constData());
    } catch (const json::EncodeError& e) {
        return qstrdup(e.what());
    }
}

}  // namespace decodechecks

#pragma once

// Small helpers for tables of record JSON cases.

#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QUuid>

#include <memory>
#include <optional>

namespace decodechecks {

// A decoder whose clock reads `now` and advances one second per reading, and
// whose fresh UUIDs count up from 1, so defaults taken at read time are known.
inline json::Decoder steppingDecoder(const QDateTime& now, json::DateForm dates = json::DateForm::Iso8601) {
    json::Decoder d(dates);
    auto ticks = std::make_shared<qint64>(0);
    d.setClock([now, ticks] { return now.addSecs((*ticks)++); });
    auto count = std::make_shared<uint>(0);
    d.setUuidSource([count] { return QUuid(++*count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); });
    return d;
}

// The n-th UUID of steppingDecoder (from 1).
inline QUuid steppedUuid(uint n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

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

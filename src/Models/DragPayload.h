#pragma once

// Records dragged inside the program travel as their JSON, written with the
// default coder's dates (seconds since 2001-01-01), under their own content type.

#include "Models/JsonCodec.h"

#include <QMimeData>

#include <optional>

namespace DragPayload {

template <class T>
QByteArray bytes(const T& value) {
    return json::toBytes(value, json::DateForm::ReferenceSeconds);
}

// Throws json::DecodeError when the bytes are not a T.
template <class T>
T decode(const QByteArray& bytes) {
    return json::fromBytes<T>(bytes, json::DateForm::ReferenceSeconds);
}

template <class T>
void write(QMimeData& mime, const char* type, const T& value) {
    mime.setData(QString::fromLatin1(type), bytes(value));
}

// Absent when the data holds no readable T.
template <class T>
std::optional<T> read(const QMimeData& mime, const char* type) {
    const QString format = QString::fromLatin1(type);
    if (!mime.hasFormat(format)) return std::nullopt;
    try {
        return decode<T>(mime.data(format));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace DragPayload

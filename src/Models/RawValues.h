#pragma once

// Raw texts of enumerations that declare jsonRawValues(E): the text of a case,
// the case of a text (exact, case-sensitive match) and the cases in order.

#include "Models/JsonCodec.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace json {

template <RawEnum E>
QString rawValue(E e) {
    for (const auto& r : jsonRawValues(E{}))
        if (r.value == e) return QString::fromLatin1(r.text);
    return {};
}

template <RawEnum E>
std::optional<E> fromRawValue(QStringView text) {
    for (const auto& r : jsonRawValues(E{}))
        if (text == QLatin1StringView(r.text)) return r.value;
    return std::nullopt;
}

template <RawEnum E>
QList<E> allCases() {
    QList<E> out;
    for (const auto& r : jsonRawValues(E{})) out.push_back(r.value);
    return out;
}

}  // namespace json

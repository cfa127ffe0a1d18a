#pragma once

// How records show their fields to QML, read-only: an absent optional as
// undefined, a set of texts as a sorted list, an id as its text, a list of
// records as a list of values.

#include "Models/SharedOptional.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace qmlvalue {

template <class T>
QVariant optional(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

template <class T>
QVariant optional(const SharedOptional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

inline QString id(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces); }

inline QVariant optional(const std::optional<QUuid>& value) { return value ? QVariant(id(*value)) : QVariant(); }

inline QStringList list(const QSet<QString>& set) {
    QStringList out(set.cbegin(), set.cend());
    out.sort();
    return out;
}

template <class T>
QVariantList list(const QList<T>& items) {
    QVariantList out;
    out.reserve(items.size());
    for (const T& item : items) out.append(QVariant::fromValue(item));
    return out;
}

}  // namespace qmlvalue

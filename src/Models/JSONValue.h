#pragma once

// One JSON value of any shape held as a plain value, for records that carry
// JSON they do not interpret (a synchronised secret's value).

#include "Models/JsonCodec.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <variant>

class JSONValue {
public:
    // The cases in their declaration order; the order is part of the hash.
    enum class Case { null, boolean, number, string, array, object };

    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;
    // Alternatives in the order of Case: index() is the case.
    using Storage = std::variant<std::nullptr_t, bool, double, QString, Array, Object>;

    JSONValue() = default;
    JSONValue(std::nullptr_t) {}
    JSONValue(bool b) : m_storage(b) {}
    JSONValue(double n) : m_storage(n) {}
    JSONValue(int n) : m_storage(double(n)) {}
    JSONValue(qint64 n) : m_storage(double(n)) {}
    JSONValue(const QString& s) : m_storage(s) {}
    JSONValue(const char* utf8) : m_storage(QString::fromUtf8(utf8)) {}
    JSONValue(const Array& a) : m_storage(a) {}
    JSONValue(const Object& o) : m_storage(o) {}

    Case kind() const { return Case(m_storage.index()); }
    const Storage& storage() const { return m_storage; }
    // The payload when the value is of that case, else null.
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&m_storage);
    }
    bool isNull() const { return kind() == Case::null; }

    // From a generic JSON value: QJsonValue (undefined reads as null) or a
    // QVariant holding null, a boolean, a number, a string, a list or a
    // string-keyed map (QVariant-wrapped JSON values too). Anything else, such
    // as a date or bytes, gives null. Never fails.
    static JSONValue fromAny(const QJsonValue& value);
    static JSONValue fromAny(const QVariant& value);
    // The generic value: null as a QVariant of nullptr, whole numbers below
    // 2^53 in magnitude as qlonglong, other numbers as double, arrays as
    // QVariantList, objects as QVariantMap. Ready for QJsonValue::fromVariant
    // except for numbers that are not finite.
    QVariant anyValue() const;

    // Compact JSON text with object keys sorted, so equal values give equal
    // bytes (content hashes of synchronised payloads rely on it). Throws
    // json::EncodeError for a number that is not finite.
    QByteArray canonicalJson() const;

    // Same case with equal payloads; numbers as doubles (0 equals -0, NaN
    // equals nothing), arrays in order, objects as maps.
    bool operator==(const JSONValue&) const = default;

    // True when a number is written as an integer: whole and below 2^53 in magnitude.
    static bool isWholeNumber(double n);

private:
    Storage m_storage;
};

size_t qHash(const JSONValue& value, size_t seed = 0);

template <>
struct json::Codec<JSONValue> {
    // JSON null is a value of its own here, not a missing one.
    static constexpr bool acceptsNull = true;
    static JSONValue decode(const Value& v, Decoder& d);
    static void encode(const JSONValue& value, Writer& w);
};

/*
 * Converts a JSON value between its own variant form, Qt's JSON and QVariant types, and the
 * application's codec, and hashes it. The fromAny overloads build the tree recursively, with the
 * QVariant one handing Qt JSON types to the other; anyValue, the hash and the encoder walk it back
 * by visiting the stored case. Numbers are held as doubles throughout, and isWholeNumber decides
 * for both anyValue and the encoder which of them leave as integers.
 */
#include "Models/JSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace {

// Below this bound a double holds each whole number exactly, so a cast to a 64-bit integer changes
// nothing.
constexpr double kTwoTo53 = 9007199254740992.0;

}  // namespace

// The bound is exclusive: 9007199254740991 passes, while 9007199254740992, 2.5, infinity and NaN
// do not. Negative zero passes, so it loses its sign when cast to an integer.
bool JSONValue::isWholeNumber(double n) { return std::isfinite(n) && std::round(n) == n && std::fabs(n) < kTwoTo53; }

// Copies the whole tree, recursing once per level of nesting. An undefined value becomes null,
// just as a real null does.
JSONValue JSONValue::fromAny(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        const QJsonArray source = value.toArray();
        Array out;
        out.reserve(source.size());
        for (const QJsonValue& element : source) out.append(fromAny(element));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        Object out;
        for (auto it = source.begin(); it != source.end(); ++it) out.insert(it.key(), fromAny(it.value()));
        return out;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return {};
}

// Switches on the exact stored type instead of asking whether the variant could convert. A type
// not listed, such as QDateTime or QUrl, therefore becomes null without an error, even though
// QVariant could turn it into text; callers have to convert such values first.
JSONValue JSONValue::fromAny(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Nullptr: return {};
    case QMetaType::Bool: return value.toBool();
    // All numeric types end up as doubles, so large 64-bit integers are rounded: 9007199254740993
    // becomes 9007199254740992.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString();
    case QMetaType::QStringList: {
        Array out;
        for (const QString& s : value.toStringList()) out.append(s);
        return out;
    }
    case QMetaType::QVariantList: {
        const QVariantList source = value.toList();
        Array out;
        out.reserve(source.size());
        for (const QVariant& element : source) out.append(fromAny(element));
        return out;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap source = value.toMap();
        Object out;
        for (auto it = source.begin(); it != source.end(); ++it) out.insert(it.key(), fromAny(it.value()));
        return out;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash source = value.toHash();
        Object out;
        for (auto it = source.begin(); it != source.end(); ++it) out.insert(it.key(), fromAny(it.value()));
        return out;
    }
    case QMetaType::QJsonValue: return fromAny(value.toJsonValue());
    case QMetaType::QJsonArray: return fromAny(QJsonValue(value.toJsonArray()));
    case QMetaType::QJsonObject: return fromAny(QJsonValue(value.toJsonObject()));
    // A document holds an object or an array at its top; an empty one is neither and gives null.
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = value.toJsonDocument();
        if (doc.isObject()) return fromAny(QJsonValue(doc.object()));
        if (doc.isArray()) return fromAny(QJsonValue(doc.array()));
        return {};
    }
    default: break;
    }
    return {};
}

QVariant JSONValue::anyValue() const {
    struct Visitor {
        // Gives a valid variant holding nullptr rather than an invalid one, which fromAny reads
        // back through its Nullptr case.
        QVariant operator()(std::nullptr_t) const { return QVariant::fromValue(nullptr); }
        QVariant operator()(bool b) const { return b; }
        QVariant operator()(double n) const {
            // 3.0 leaves as the integer 3 and 2.5 stays a double. Reading the result back with
            // fromAny gives an equal number either way, since the integer fits a double exactly.
            if (isWholeNumber(n)) return qlonglong(n);
            return n;
        }
        QVariant operator()(const QString& s) const { return s; }
        QVariant operator()(const Array& a) const {
            QVariantList out;
            out.reserve(a.size());
            for (const JSONValue& element : a) out.append(element.anyValue());
            return out;
        }
        QVariant operator()(const Object& o) const {
            QVariantMap out;
            for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), it.value().anyValue());
            return out;
        }
    };
    return std::visit(Visitor{}, m_storage);
}

// Sorted keys and a fixed date form keep the order of an object's entries out of the bytes.
QByteArray JSONValue::canonicalJson() const { return json::toBytes(*this, json::DateForm::Iso8601, /*sortKeys=*/true); }

size_t qHash(const JSONValue& value, size_t seed) {
    // The case number first, then the payload; object entries are combined
    // independently of their order, as equality ignores it.
    seed = qHash(int(value.kind()), seed);
    struct Visitor {
        size_t seed;
        size_t operator()(std::nullptr_t) const { return seed; }
        size_t operator()(bool b) const { return qHash(b, seed); }
        // 0.0 and -0.0 compare equal, so both are hashed as 0.0.
        size_t operator()(double n) const { return qHash(n == 0 ? 0.0 : n, seed); }
        size_t operator()(const QString& s) const { return qHash(s, seed); }
        size_t operator()(const JSONValue::Array& a) const {
            // Each element's hash seeds the next, so the order of elements counts, unlike in an
            // object.
            size_t h = qHash(a.size(), seed);
            for (const JSONValue& element : a) h = qHash(element, h);
            return h;
        }
        size_t operator()(const JSONValue::Object& o) const {
            size_t sum = 0;
            // Each entry is hashed from a fixed start of 0, key first and then value, and the
            // results are added. Addition gives the same sum in any order; chaining the hashes as
            // for arrays would not. The caller's seed comes in only afterwards, together with the
            // entry count.
            for (auto it = o.begin(); it != o.end(); ++it) sum += qHash(it.value(), qHash(it.key(), 0));
            return qHash(o.size(), qHash(sum, seed));
        }
    };
    return std::visit(Visitor{seed}, value.storage());
}

JSONValue json::Codec<JSONValue>::decode(const Value& v, Decoder& d) {
    // Null, boolean, number, string, array, object: JSON true/false never read as numbers.
    switch (v.type()) {
    case Value::Type::Null: return {};
    case Value::Type::Bool: return v.toBool();
    case Value::Type::Number: return v.toDouble();
    case Value::Type::String: return v.toString();
    case Value::Type::Array: return Codec<JSONValue::Array>::decode(v, d);
    case Value::Type::Object: return Codec<JSONValue::Object>::decode(v, d);
    case Value::Type::Undefined: break;
    }
    // No return follows, so this relies on fail not coming back.
    d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Unrecognised JSON value"));
}

// Shares the whole-number test with anyValue, so a number that is an integer in one output is an
// integer in the other.
void json::Codec<JSONValue>::encode(const JSONValue& value, Writer& w) {
    struct Visitor {
        Writer& w;
        void operator()(std::nullptr_t) const { w.null(); }
        void operator()(bool b) const { w.boolean(b); }
        void operator()(double n) const {
            // Whole numbers go out as integers (3.0 as 3, -0.0 as 0); 2^53 and beyond stay floats.
            if (JSONValue::isWholeNumber(n)) w.integer(qint64(n));
            else w.real(n);
        }
        void operator()(const QString& s) const { w.string(QStringView(s)); }
        void operator()(const JSONValue::Array& a) const { Codec<JSONValue::Array>::encode(a, w); }
        void operator()(const JSONValue::Object& o) const { Codec<JSONValue::Object>::encode(o, w); }
    };
    std::visit(Visitor{w}, value.storage());
}

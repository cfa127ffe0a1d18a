#pragma once

// One small codec layer for every record: a reader that reports the key path
// of a failure and a writer that leaves absent optionals out.
//
// A record opts in with two members:
//     static T decode(json::ObjectReader& r);
//     void encode(json::ObjectWriter& w) const;
// An enumeration with raw texts opts in with a free function found by ADL:
//     constexpr auto jsonRawValues(E) { return std::array{ json::Raw{E::a, "a"}, ... }; }
// Anything else can specialise json::Codec<T>.

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace json {

// How dates travel.
enum class DateForm {
    // ISO-8601 internet date-time in UTC, whole seconds, trailing "Z". Reading
    // rejects fractional seconds. The local store and synchronised documents.
    Iso8601,
    // ISO-8601 with or without fractional seconds (server answers).
    Iso8601Lenient,
    // A JSON number of seconds since 2001-01-01T00:00:00Z (drag payloads,
    // Keychain session record).
    ReferenceSeconds,
};

class DecodeError : public std::runtime_error {
public:
    enum class Kind { KeyNotFound, ValueNotFound, TypeMismatch, DataCorrupted };

    DecodeError(Kind kind, QString path, QString message);

    Kind kind() const { return m_kind; }
    // Coding path of the failure, such as "tasks[3].source.linear._0.url" ("" at the top).
    const QString& path() const { return m_path; }
    // What went wrong, without the path.
    const QString& message() const { return m_message; }
    // "<path>: <message>", or the message alone at the top level.
    QString description() const;

private:
    Kind m_kind;
    QString m_path;
    QString m_message;
};

class EncodeError : public std::runtime_error {
public:
    explicit EncodeError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// ---- dates --------------------------------------------------------------

// Seconds between 1970-01-01 and 2001-01-01 (the reference date).
inline constexpr qint64 kReferenceEpochOffset = 978307200;

// Parses "yyyy-MM-ddTHH:mm:ss[.fff…](Z|±hh:mm)". Without allowFraction a
// fractional part fails. Returns an invalid QDateTime on failure.
QDateTime parseIsoDate(QStringView text, bool allowFraction);
// "yyyy-MM-ddTHH:mm:ssZ" in UTC, the fraction cut off.
QString formatIsoDate(const QDateTime& date);

// ---- the decoding context -------------------------------------------------

class Decoder;

// One step of a coding path; keys are views of strings that outlive the decode step.
struct PathElement {
    QLatin1StringView key;
    const QString* dynamicKey = nullptr;
    qsizetype index = -1;
};

class Decoder {
public:
    explicit Decoder(DateForm dates = DateForm::Iso8601) : m_dates(dates) {}
    DateForm dates() const { return m_dates; }

    // The moment of decoding, for defaults such as "added now". The current time
    // unless fixed (tests fix it so they need not race the clock).
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc(); }
    void setNow(const QDateTime& now) { m_now = now; }

    [[noreturn]] void fail(DecodeError::Kind kind, const QString& message) const;
    QString currentPath() const;

    // RAII step into a key or index.
    class Scope {
    public:
        Scope(Decoder& d, QLatin1StringView key) : m_d(d) { d.m_path.push_back({key, nullptr, -1}); }
        Scope(Decoder& d, const QString& key) : m_d(d) { d.m_path.push_back({{}, &key, -1}); }
        Scope(Decoder& d, qsizetype index) : m_d(d) { d.m_path.push_back({{}, nullptr, index}); }
        ~Scope() { m_d.m_path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Decoder& m_d;
    };

private:
    DateForm m_dates;
    QDateTime m_now;
    std::vector<PathElement> m_path;
};

class Encoder {
public:
    explicit Encoder(DateForm dates = DateForm::Iso8601) : m_dates(dates) {}
    DateForm dates() const { return m_dates; }

private:
    DateForm m_dates;
};

template <class T, class = void>
struct Codec;  // static T decode(const QJsonValue&, Decoder&); static QJsonValue encode(const T&, Encoder&);

// ---- records ----------------------------------------------------------------

class ObjectReader;
class ObjectWriter;

template <class T>
concept Record = requires(ObjectReader& r, ObjectWriter& w, const T& t) {
    { T::decode(r) } -> std::same_as<T>;
    t.encode(w);
};

template <class E>
struct Raw {
    E value;
    const char* text;
};

template <class E>
concept RawEnum = std::is_enum_v<E> && requires(E e) { jsonRawValues(e); };

// The raw text of an enumeration value.
template <RawEnum E>
QString rawValue(E e) {
    for (const auto& r : jsonRawValues(E{}))
        if (r.value == e) return QString::fromLatin1(r.text);
    return {};
}

// The enumeration value of a raw text; absent for any other text.
template <RawEnum E>
std::optional<E> fromRawValue(QStringView text) {
    for (const auto& r : jsonRawValues(E{}))
        if (text == QLatin1StringView(r.text)) return r.value;
    return std::nullopt;
}

// A codec whose type holds JSON null as a value of its own (free-form JSON)
// declares `static constexpr bool acceptsNull = true;`.
template <class T>
concept AcceptsNull = requires { requires Codec<T>::acceptsNull; };

// Reads one JSON object. Keys are Latin-1 literals.
class ObjectReader {
public:
    ObjectReader(const QJsonValue& value, Decoder& decoder);

    Decoder& decoder() { return m_d; }
    const QJsonObject& object() const { return m_obj; }

    // Present and not null.
    bool has(QLatin1StringView key) const;
    // Raw value (Undefined when missing).
    QJsonValue raw(QLatin1StringView key) const { return m_obj.value(key); }

    // Strict: missing → key not found, null → value not found (unless the type
    // holds null itself), wrong type → type mismatch.
    template <class T>
    T required(QLatin1StringView key) {
        const QJsonValue v = m_obj.value(key);
        Decoder::Scope scope(m_d, key);
        if (v.isUndefined()) m_d.fail(DecodeError::Kind::KeyNotFound, QStringLiteral("No value for required key"));
        if (v.isNull() && !AcceptsNull<T>)
            m_d.fail(DecodeError::Kind::ValueNotFound, QStringLiteral("Required value is null"));
        return Codec<T>::decode(v, m_d);
    }

    // Missing or null → absent; wrong type still fails.
    template <class T>
    std::optional<T> optional(QLatin1StringView key) {
        const QJsonValue v = m_obj.value(key);
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // Lenient: missing or null → the default; wrong type still fails.
    template <class T>
    T value(QLatin1StringView key, T fallback) {
        const QJsonValue v = m_obj.value(key);
        if (v.isUndefined() || v.isNull()) return fallback;
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // As value(), with a default made only when needed.
    template <class T, class F>
    T valueOr(QLatin1StringView key, F&& makeDefault) {
        const QJsonValue v = m_obj.value(key);
        if (v.isUndefined() || v.isNull()) return makeDefault();
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // Any error while reading the key gives absent (for fields that must not fail their record).
    template <class T>
    std::optional<T> tolerant(QLatin1StringView key) {
        try {
            return optional<T>(key);
        } catch (const DecodeError&) {
            return std::nullopt;
        }
    }

private:
    QJsonObject m_obj;
    Decoder& m_d;
};

class ObjectWriter {
public:
    explicit ObjectWriter(Encoder& encoder) : m_e(encoder) {}

    Encoder& encoder() { return m_e; }

    template <class T>
    void put(QLatin1StringView key, const T& value) {
        m_obj.insert(key, Codec<T>::encode(value, m_e));
    }
    template <class T>
    void put(QLatin1StringView key, const std::optional<T>& value) {
        if (value) m_obj.insert(key, Codec<T>::encode(*value, m_e));
    }
    void putRaw(QLatin1StringView key, const QJsonValue& value) { m_obj.insert(key, value); }

    QJsonObject take() { return std::move(m_obj); }

private:
    QJsonObject m_obj;
    Encoder& m_e;
};

// ---- scalar codecs ----------------------------------------------------------

template <>
struct Codec<QString> {
    static QString decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(const QString& s, Encoder&) { return s; }
};

template <>
struct Codec<bool> {
    static bool decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(bool b, Encoder&) { return b; }
};

template <>
struct Codec<qint64> {
    static qint64 decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(qint64 n, Encoder&) { return n; }
};

template <>
struct Codec<int> {
    static int decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(int n, Encoder&) { return n; }
};

template <>
struct Codec<double> {
    static double decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(double n, Encoder&);
};

template <>
struct Codec<QDateTime> {
    static QDateTime decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(const QDateTime& t, Encoder& e);
};

// URLs travel as their absolute text; an empty or invalid text fails.
template <>
struct Codec<QUrl> {
    static QUrl decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(const QUrl& u, Encoder&);
};

// UUIDs travel as their 36-character hyphenated text (upper-case when written,
// either case when read); braces or any other form fail.
template <>
struct Codec<QUuid> {
    static QUuid decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(const QUuid& u, Encoder&);
};

template <>
struct Codec<QJsonValue> {
    static QJsonValue decode(const QJsonValue& v, Decoder&) { return v; }
    static QJsonValue encode(const QJsonValue& v, Encoder&) { return v; }
};

template <>
struct Codec<QJsonObject> {
    static QJsonObject decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(const QJsonObject& o, Encoder&) { return o; }
};

// ---- composite codecs -------------------------------------------------------

QJsonArray requireArray(const QJsonValue& v, Decoder& d);
QJsonObject requireObject(const QJsonValue& v, Decoder& d);

template <class T>
struct Codec<T, std::enable_if_t<Record<T>>> {
    static T decode(const QJsonValue& v, Decoder& d) {
        ObjectReader r(v, d);
        return T::decode(r);
    }
    static QJsonValue encode(const T& t, Encoder& e) {
        ObjectWriter w(e);
        t.encode(w);
        return w.take();
    }
};

template <class E>
struct Codec<E, std::enable_if_t<RawEnum<E>>> {
    static E decode(const QJsonValue& v, Decoder& d) {
        const QString s = Codec<QString>::decode(v, d);
        for (const auto& r : jsonRawValues(E{}))
            if (s == QLatin1StringView(r.text)) return r.value;
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Cannot initialize from invalid raw value \"%1\"").arg(s));
    }
    static QJsonValue encode(E e, Encoder&) {
        for (const auto& r : jsonRawValues(E{}))
            if (r.value == e) return QString::fromLatin1(r.text);
        throw EncodeError(QStringLiteral("Enumeration value without a raw text"));
    }
};

template <class T>
struct Codec<QList<T>> {
    static QList<T> decode(const QJsonValue& v, Decoder& d) {
        const QJsonArray a = requireArray(v, d);
        QList<T> out;
        out.reserve(a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            Decoder::Scope scope(d, i);
            out.push_back(Codec<T>::decode(a.at(i), d));
        }
        return out;
    }
    static QJsonValue encode(const QList<T>& list, Encoder& e) {
        QJsonArray a;
        for (const auto& x : list) a.append(Codec<T>::encode(x, e));
        return a;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::vector<T> decode(const QJsonValue& v, Decoder& d) {
        const QJsonArray a = requireArray(v, d);
        std::vector<T> out;
        out.reserve(size_t(a.size()));
        for (qsizetype i = 0; i < a.size(); ++i) {
            Decoder::Scope scope(d, i);
            out.push_back(Codec<T>::decode(a.at(i), d));
        }
        return out;
    }
    static QJsonValue encode(const std::vector<T>& list, Encoder& e) {
        QJsonArray a;
        for (const auto& x : list) a.append(Codec<T>::encode(x, e));
        return a;
    }
};

// Sets travel as arrays in no fixed order.
template <class T>
struct Codec<QSet<T>> {
    static QSet<T> decode(const QJsonValue& v, Decoder& d) {
        const QJsonArray a = requireArray(v, d);
        QSet<T> out;
        out.reserve(a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            Decoder::Scope scope(d, i);
            out.insert(Codec<T>::decode(a.at(i), d));
        }
        return out;
    }
    static QJsonValue encode(const QSet<T>& set, Encoder& e) {
        QJsonArray a;
        for (const auto& x : set) a.append(Codec<T>::encode(x, e));
        return a;
    }
};

// Text-keyed dictionaries travel as objects.
template <class M, class T>
struct MapCodec {
    static M decode(const QJsonValue& v, Decoder& d) {
        const QJsonObject o = requireObject(v, d);
        M out;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString key = it.key();
            Decoder::Scope scope(d, key);
            out.insert(key, Codec<T>::decode(it.value(), d));
        }
        return out;
    }
    static QJsonValue encode(const M& map, Encoder& e) {
        QJsonObject o;
        for (auto it = map.begin(); it != map.end(); ++it) o.insert(it.key(), Codec<T>::encode(it.value(), e));
        return o;
    }
};
template <class T>
struct Codec<QMap<QString, T>> : MapCodec<QMap<QString, T>, T> {};
template <class T>
struct Codec<QHash<QString, T>> : MapCodec<QHash<QString, T>, T> {};

// An optional at the top level (or inside a list) reads null as absent and writes absent as null.
template <class T>
struct Codec<std::optional<T>> {
    static std::optional<T> decode(const QJsonValue& v, Decoder& d) {
        if (v.isNull() || v.isUndefined()) return std::nullopt;
        return Codec<T>::decode(v, d);
    }
    static QJsonValue encode(const std::optional<T>& o, Encoder& e) {
        return o ? Codec<T>::encode(*o, e) : QJsonValue(QJsonValue::Null);
    }
};

// ---- whole values -----------------------------------------------------------

// Parses any JSON text, top-level fragments (a bare string, number, true/false, null) included.
// Fails with DataCorrupted and the parser's message.
QJsonValue parse(const QByteArray& bytes);
// Compact JSON text of any value, fragments included. Object keys come out sorted.
QByteArray serialize(const QJsonValue& value);

template <class T>
T fromJson(const QJsonValue& value, DateForm dates = DateForm::Iso8601) {
    Decoder d(dates);
    return Codec<T>::decode(value, d);
}

template <class T>
QJsonValue toJson(const T& value, DateForm dates = DateForm::Iso8601) {
    Encoder e(dates);
    return Codec<T>::encode(value, e);
}

template <class T>
T fromBytes(const QByteArray& bytes, DateForm dates = DateForm::Iso8601) {
    return fromJson<T>(parse(bytes), dates);
}

template <class T>
QByteArray toBytes(const T& value, DateForm dates = DateForm::Iso8601) {
    return serialize(toJson(value, dates));
}

}  // namespace json

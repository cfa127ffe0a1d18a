#pragma once

// One small codec layer for every record: a reader that reports the key path
// of a failure and a writer that leaves absent optionals out. Text is parsed
// into a flat JsonDocument and written by a JsonWriter, without QJsonValue
// trees in between.
//
// A record opts in with two members:
//     static T decode(json::ObjectReader& r);
//     void encode(json::ObjectWriter& w) const;
// An enumeration with raw texts opts in with a free function found by ADL:
//     constexpr auto jsonRawValues(E) { return std::array{ json::Raw<E>{E::a, "a"}, ... }; }
// Anything else specialises json::Codec<T> with
//     static T decode(const json::Value& v, json::Decoder& d);
//     static void encode(const T& t, json::Writer& w);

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

#include "Models/JsonDocument.h"
#include "Models/JsonWriter.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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
QDateTime parseIsoDate(std::string_view utf8, bool allowFraction);
// "yyyy-MM-ddTHH:mm:ssZ" in UTC, the fraction cut off.
QString formatIsoDate(const QDateTime& date);
size_t formatIsoDate(const QDateTime& date, char (&buf)[32]);

// ---- the decoding context -------------------------------------------------

// One step of a coding path; keys are views of strings that outlive the decode step.
struct PathElement {
    QLatin1StringView key;
    const QString* dynamicKey = nullptr;
    qsizetype index = -1;
};

class Decoder {
public:
    explicit Decoder(DateForm dates = DateForm::Iso8601) : m_dates(dates) {}
    Decoder(Decoder&&) = default;
    // Its tables' memory goes with it: assigning over one is not allowed.
    Decoder& operator=(Decoder&&) = delete;
    DateForm dates() const { return m_dates; }

    // The moment of decoding, for defaults such as "added now". The current time
    // unless fixed (tests fix it so they need not race the clock).
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc(); }
    void setNow(const QDateTime& now) { m_now = now; }

    [[noreturn]] void fail(DecodeError::Kind kind, const QString& message) const;
    QString currentPath() const;

    // One string per distinct text read through here for the decoder's life:
    // values that repeat across thousands of records (an account, a status, a
    // guest's address) then share one allocation instead of holding copies.
    QString sharedText(std::string_view utf8);
    // The URL already read from the same text, if any.
    const QUrl* sharedUrl(std::string_view text) const;
    void keepUrl(std::string_view text, const QUrl& url);
    // The first value read through here equal to `value` (a series' guest list
    // repeats in every occurrence), so equal values share one allocation.
    template <class T>
    T sharedValue(T value) {
        std::shared_ptr<void>& slot = m_values[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<QSet<T>>();
        QSet<T>& known = *static_cast<QSet<T>*>(slot.get());
        if (const auto it = known.constFind(value); it != known.cend()) return *it;
        known.insert(value);
        return value;
    }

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
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using TextTable = std::pmr::unordered_map<std::pmr::string, T, TextHash, std::equal_to<>>;

    DateForm m_dates;
    QDateTime m_now;
    // The tables' keys and nodes live in large blocks of their own, freed
    // whole with the decoder: scattered between the texts that outlive it they
    // would leave every page of a worker's heap partly used.
    // Held by pointer so a moved decoder's tables keep theirs.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_tableMemory =
        std::make_unique<std::pmr::monotonic_buffer_resource>(16 * 1024);
    TextTable<QString> m_texts{m_tableMemory.get()};
    TextTable<QUrl> m_urls{m_tableMemory.get()};
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_values;
    std::vector<PathElement> m_path;
};

// Encoding state is the writer itself.
using Encoder = Writer;

template <class T, class = void>
struct Codec;  // static T decode(const Value&, Decoder&); static void encode(const T&, Writer&);

[[noreturn]] void typeMismatch(Decoder& d, const char* expected, const Value& found);

// ---- records ----------------------------------------------------------------

class ObjectReader;
class ObjectWriter;

// A string shared with equal ones read by the same decoder (decode only).
struct SharedText {
    QString text;
};

// A record that is only ever read (a server answer that is shown and dropped)
// declares decode alone; encoding it does not compile.
template <class T>
concept DecodableRecord = requires(ObjectReader& r) {
    { T::decode(r) } -> std::same_as<T>;
};

template <class T>
concept Record = DecodableRecord<T> && requires(ObjectWriter& w, const T& t) {
    t.encode(w);
};

template <class E>
struct Raw {
    E value;
    const char* text;
};

template <class E>
concept RawEnum = std::is_enum_v<E> && requires(E e) {
    jsonRawValues(e);
};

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

// Every case of an enumeration with raw texts, in declaration order.
template <RawEnum E>
QList<E> allCases() {
    QList<E> out;
    for (const auto& r : jsonRawValues(E{})) out.push_back(r.value);
    return out;
}

// A codec whose type holds JSON null as a value of its own (free-form JSON)
// declares `static constexpr bool acceptsNull = true;`.
template <class T>
concept AcceptsNull = requires {
    requires Codec<T>::acceptsNull;
};

// Reads one JSON object. Keys are Latin-1 literals.
class ObjectReader {
public:
    ObjectReader(const Value& value, Decoder& decoder);

    Decoder& decoder() { return m_d; }

    // The member's value, undefined when missing.
    Value find(QLatin1StringView key) { return m_obj.find(key, &m_hint); }
    // Present, even when null.
    bool contains(QLatin1StringView key) { return !find(key).isUndefined(); }
    // Present and not null.
    bool has(QLatin1StringView key) {
        const Value v = find(key);
        return !v.isUndefined() && !v.isNull();
    }
    // A QJsonValue copy of the member (Undefined when missing).
    QJsonValue raw(QLatin1StringView key) { return find(key).toQJsonValue(); }
    // Every member, in written order.
    Value::MemberRange members() const { return m_obj.members(); }

    // Strict: missing → key not found, null → value not found (unless the type
    // holds null itself), wrong type → type mismatch.
    template <class T>
    T required(QLatin1StringView key) {
        const Value v = find(key);
        Decoder::Scope scope(m_d, key);
        if (v.isUndefined()) m_d.fail(DecodeError::Kind::KeyNotFound, QStringLiteral("No value for required key"));
        if (v.isNull() && !AcceptsNull<T>)
            m_d.fail(DecodeError::Kind::ValueNotFound, QStringLiteral("Required value is null"));
        return Codec<T>::decode(v, m_d);
    }

    // Missing or null → absent; wrong type still fails.
    template <class T>
    std::optional<T> optional(QLatin1StringView key) {
        const Value v = find(key);
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // Lenient: missing or null → the default; wrong type still fails.
    template <class T>
    T value(QLatin1StringView key, T fallback) {
        const Value v = find(key);
        if (v.isUndefined() || v.isNull()) return fallback;
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // As value(), with a default made only when needed.
    template <class T, class F>
    T valueOr(QLatin1StringView key, F&& makeDefault) {
        const Value v = find(key);
        if (v.isUndefined() || v.isNull()) return makeDefault();
        Decoder::Scope scope(m_d, key);
        return Codec<T>::decode(v, m_d);
    }

    // As required<QString>/optional<QString>, sharing equal texts across the
    // decoder's records; for fields whose values repeat.
    QString requiredShared(QLatin1StringView key) { return required<SharedText>(key).text; }
    std::optional<QString> optionalShared(QLatin1StringView key) {
        std::optional<SharedText> v = optional<SharedText>(key);
        if (!v) return std::nullopt;
        return std::move(v->text);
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
    Value m_obj;
    Decoder& m_d;
    std::uint32_t m_hint = 0;
};

// Writes one JSON object's members.
class ObjectWriter {
public:
    explicit ObjectWriter(Writer& writer) : m_w(writer) {}

    Writer& writer() { return m_w; }
    Writer& encoder() { return m_w; }

    template <class T>
    void put(QLatin1StringView key, const T& value) {
        m_w.key(key);
        Codec<T>::encode(value, m_w);
    }
    template <class T>
    void put(QLatin1StringView key, const std::optional<T>& value) {
        if (!value) return;
        m_w.key(key);
        Codec<T>::encode(*value, m_w);
    }
    void putRaw(QLatin1StringView key, const QJsonValue& value) {
        m_w.key(key);
        m_w.value(value);
    }
    // A member whose value the caller writes next through writer().
    void key(QLatin1StringView key) { m_w.key(key); }

private:
    Writer& m_w;
};

// ---- scalar codecs ----------------------------------------------------------

template <>
struct Codec<QString> {
    static QString decode(const Value& v, Decoder& d);
    static void encode(const QString& s, Writer& w) { w.string(QStringView(s)); }
};

template <>
struct Codec<SharedText> {
    static SharedText decode(const Value& v, Decoder& d);
};

template <>
struct Codec<bool> {
    static bool decode(const Value& v, Decoder& d);
    static void encode(bool b, Writer& w) { w.boolean(b); }
};

template <>
struct Codec<qint64> {
    static qint64 decode(const Value& v, Decoder& d);
    static void encode(qint64 n, Writer& w) { w.integer(n); }
};

template <>
struct Codec<int> {
    static int decode(const Value& v, Decoder& d);
    static void encode(int n, Writer& w) { w.integer(n); }
};

template <>
struct Codec<double> {
    static double decode(const Value& v, Decoder& d);
    static void encode(double n, Writer& w) { w.real(n); }
};

template <>
struct Codec<QDateTime> {
    static QDateTime decode(const Value& v, Decoder& d);
    static void encode(const QDateTime& t, Writer& w);
};

// URLs travel as their absolute text; an empty or invalid text fails.
template <>
struct Codec<QUrl> {
    static QUrl decode(const Value& v, Decoder& d);
    static void encode(const QUrl& u, Writer& w);
};

// UUIDs travel as their 36-character hyphenated text (upper-case when written,
// either case when read); braces or any other form fail.
template <>
struct Codec<QUuid> {
    static QUuid decode(const Value& v, Decoder& d);
    static void encode(const QUuid& u, Writer& w);
};

// Free-form members kept as Qt JSON values.
template <>
struct Codec<QJsonValue> {
    static constexpr bool acceptsNull = true;
    static QJsonValue decode(const Value& v, Decoder&) { return v.toQJsonValue(); }
    static void encode(const QJsonValue& v, Writer& w) { w.value(v); }
};

template <>
struct Codec<QJsonObject> {
    static QJsonObject decode(const Value& v, Decoder& d);
    static void encode(const QJsonObject& o, Writer& w) { w.value(o); }
};

// ---- composite codecs -------------------------------------------------------

void requireArray(const Value& v, Decoder& d);
void requireObject(const Value& v, Decoder& d);

template <class T>
struct Codec<T, std::enable_if_t<DecodableRecord<T>>> {
    static T decode(const Value& v, Decoder& d) {
        ObjectReader r(v, d);
        return T::decode(r);
    }
    static void encode(const T& t, Writer& w) {
        w.beginObject();
        ObjectWriter ow(w);
        t.encode(ow);
        w.endObject();
    }
};

template <class E>
struct Codec<E, std::enable_if_t<RawEnum<E>>> {
    static E decode(const Value& v, Decoder& d) {
        if (!v.isString()) typeMismatch(d, "a string", v);
        for (const auto& r : jsonRawValues(E{}))
            if (v.equals(QLatin1StringView(r.text))) return r.value;
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Cannot initialize from invalid raw value \"%1\"").arg(v.toString()));
    }
    static void encode(E e, Writer& w) {
        for (const auto& r : jsonRawValues(E{}))
            if (r.value == e) return w.string(QLatin1StringView(r.text));
        throw EncodeError(QStringLiteral("Enumeration value without a raw text"));
    }
};

template <class L, class T>
struct ListCodec {
    static L decode(const Value& v, Decoder& d) {
        requireArray(v, d);
        L out;
        out.reserve(v.size());
        qsizetype i = 0;
        for (const Value e : v.elements()) {
            Decoder::Scope scope(d, i++);
            out.push_back(Codec<T>::decode(e, d));
        }
        return out;
    }
    static void encode(const L& list, Writer& w) {
        w.beginArray();
        for (const auto& x : list) Codec<T>::encode(x, w);
        w.endArray();
    }
};
template <class T>
struct Codec<QList<T>> : ListCodec<QList<T>, T> {};
template <class T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>, T> {};

// Sets travel as arrays in no fixed order, except in canonical (sortKeys) text,
// where ordered elements come out sorted so that equal sets give equal bytes.
template <class T>
struct Codec<QSet<T>> {
    static QSet<T> decode(const Value& v, Decoder& d) {
        requireArray(v, d);
        QSet<T> out;
        out.reserve(v.size());
        qsizetype i = 0;
        for (const Value e : v.elements()) {
            Decoder::Scope scope(d, i++);
            out.insert(Codec<T>::decode(e, d));
        }
        return out;
    }
    static void encode(const QSet<T>& set, Writer& w) {
        w.beginArray();
        if constexpr (requires(const T& a, const T& b) { a < b; }) {
            if (w.sortKeys()) {
                QList<T> sorted(set.cbegin(), set.cend());
                std::sort(sorted.begin(), sorted.end());
                for (const auto& x : sorted) Codec<T>::encode(x, w);
                w.endArray();
                return;
            }
        }
        for (const auto& x : set) Codec<T>::encode(x, w);
        w.endArray();
    }
};

// Text-keyed dictionaries travel as objects.
template <class M, class T>
struct MapCodec {
    static M decode(const Value& v, Decoder& d) {
        requireObject(v, d);
        M out;
        for (const Value::Member m : v.members()) {
            const QString key = m.key.toString();
            Decoder::Scope scope(d, key);
            out.insert(key, Codec<T>::decode(m.value, d));
        }
        return out;
    }
    static void encode(const M& map, Writer& w) {
        w.beginObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.key(QStringView(it.key()));
            Codec<T>::encode(it.value(), w);
        }
        w.endObject();
    }
};
template <class T>
struct Codec<QMap<QString, T>> : MapCodec<QMap<QString, T>, T> {};
template <class T>
struct Codec<QHash<QString, T>> : MapCodec<QHash<QString, T>, T> {};

// An optional at the top level (or inside a list) reads null as absent and writes absent as null.
template <class T>
struct Codec<std::optional<T>> {
    static constexpr bool acceptsNull = true;
    static std::optional<T> decode(const Value& v, Decoder& d) {
        if (v.isNull() || v.isUndefined()) return std::nullopt;
        return Codec<T>::decode(v, d);
    }
    static void encode(const std::optional<T>& o, Writer& w) {
        if (o) Codec<T>::encode(*o, w);
        else w.null();
    }
};

// ---- whole values -----------------------------------------------------------

// Parses any JSON text, top-level fragments (a bare string, number, true/false, null) included.
// Fails with DataCorrupted and the parser's message.
QJsonValue parse(const QByteArray& bytes);
// Compact JSON text of any value, fragments included.
QByteArray serialize(const QJsonValue& value, bool sortKeys = false);

template <class T>
T fromBytes(const QByteArray& bytes, Decoder& decoder) {
    const auto doc = Document::parse(bytes);
    return Codec<T>::decode(doc->root(), decoder);
}

template <class T>
T fromBytes(const QByteArray& bytes, DateForm dates = DateForm::Iso8601) {
    Decoder d(dates);
    return fromBytes<T>(bytes, d);
}

// Compact JSON text; with sortKeys every object's keys are sorted (canonical bytes).
template <class T>
QByteArray toBytes(const T& value, DateForm dates = DateForm::Iso8601, bool sortKeys = false) {
    Writer w(dates, sortKeys);
    Codec<T>::encode(value, w);
    return w.take();
}

// Through Qt's JSON values (slower; for code that already holds one).
template <class T>
T fromJson(const QJsonValue& value, Decoder& decoder) {
    return fromBytes<T>(serialize(value), decoder);
}

template <class T>
T fromJson(const QJsonValue& value, DateForm dates = DateForm::Iso8601) {
    Decoder d(dates);
    return fromJson<T>(value, d);
}

template <class T>
QJsonValue toJson(const T& value, DateForm dates = DateForm::Iso8601) {
    return parse(toBytes(value, dates));
}

}  // namespace json

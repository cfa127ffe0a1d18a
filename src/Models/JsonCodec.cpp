/*
 * Turns dates, scalars, URLs and UUIDs into JSON and back, and reports the key path of a value
 * that does not fit. Each decode checks the JSON type first, then the content, and leaves by a
 * throw: TypeMismatch for a wrong type, DataCorrupted for unusable content. The Decoder passed
 * through these calls carries the current path, the date form and tables of texts and URLs already
 * read, so its state spans every record decoded with it. Date text is parsed and formatted here by
 * integer arithmetic on days since 1970.
 */
#include "Models/JsonCodec.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace json {

// The base class is initialised before the members, so what() is composed from path and message
// before the initialisers below move them away.
DecodeError::DecodeError(Kind kind, QString path, QString message)
    : std::runtime_error((path.isEmpty() ? message : path + QStringLiteral(": ") + message).toStdString()),
      m_kind(kind),
      m_path(std::move(path)),
      m_message(std::move(message)) {}

QString DecodeError::description() const { return QString::fromStdString(what()); }

EncodeError::EncodeError(const QString& message) : std::runtime_error(message.toStdString()) {}

// ---- dates ---------------------------------------------------------------------

namespace {

inline int code(QChar c) { return c.unicode(); }
// Without the unsigned cast a byte above 0x7F could turn negative where char is signed.
inline int code(char c) { return static_cast<unsigned char>(c); }

// Reads exactly count decimal digits starting at index at. The length is checked before any
// character is read, so callers may probe beyond the end; on failure out keeps its old value.
template <class View>
bool digits(View s, size_t at, int count, int& out) {
    if (at + size_t(count) > size_t(s.size())) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const int c = code(s[at + size_t(i)]);
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes y = 1969 with
    // doy = 306; era is 4, yoe 369 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Integer division truncates towards zero, so negative years are shifted first to round down:
    // y = -1 gives era -1 and yoe 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

template <class View>
QDateTime parseIso(View s, bool allowFraction) {
    int y, mo, d, h, mi, se;
    // The order matters: the size test comes before the direct indexing, and 20 characters (19 of
    // date and time, at least one of zone) cover every index up to 19.
    if (!digits(s, 0, 4, y) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
        !digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't') || !digits(s, 11, 2, h) || s[13] != ':' ||
        !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return {};
    // The month is checked before daysInMonth() uses it as a table index. A leap second (":60") is
    // rejected.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || se > 59) return {};
    size_t i = 19;
    qint64 ms = 0;
    if (s[i] == '.') {
        if (!allowFraction) return {};
        ++i;
        const size_t begin = i;
        // The scale runs 100, 10, 1, then 0, so digits after the third are consumed but add
        // nothing: ".1239" gives 123 ms.
        int scale = 100;
        while (i < size_t(s.size()) && code(s[i]) >= '0' && code(s[i]) <= '9') {
            ms += scale * (code(s[i]) - '0');
            scale /= 10;
            ++i;
        }
        if (i == begin) return {};
    }
    // The zone is mandatory; text that ends right after its fraction passes the size test above
    // and is rejected here.
    if (i >= size_t(s.size())) return {};
    qint64 offsetSeconds = 0;
    if (s[i] == 'Z' || s[i] == 'z') {
        ++i;
    } else if (s[i] == '+' || s[i] == '-') {
        int oh, om;
        if (!digits(s, i + 1, 2, oh) || i + 3 >= size_t(s.size()) || s[i + 3] != ':' || !digits(s, i + 4, 2, om))
            return {};
        if (oh > 23 || om > 59) return {};
        // The offset is subtracted below to reach UTC: 12:00:00+02:00 has offset 7200 and becomes
        // 10:00:00Z.
        offsetSeconds = (oh * 3600 + om * 60) * (s[i] == '-' ? -1 : 1);
        i += 6;
    } else {
        return {};
    }
    // Anything after the zone makes the whole text invalid.
    if (i != size_t(s.size())) return {};
    const qint64 secs = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(secs * 1000 + ms, Qt::UTC);
}

}  // namespace

QDateTime parseIsoDate(QStringView s, bool allowFraction) { return parseIso(s, allowFraction); }
QDateTime parseIsoDate(std::string_view s, bool allowFraction) { return parseIso(s, allowFraction); }

size_t formatIsoDate(const QDateTime& date, char (&buf)[32]) {
    qint64 ms = date.toMSecsSinceEpoch();
    // Seconds and days are both rounded down, not towards zero, so that rem stays within 0 to
    // 86399 before 1970. For ms = -1, secs is -1, days is -1 and rem is 86399, which prints as
    // 1969-12-31T23:59:59Z.
    qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    qint64 days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    qint64 rem = secs - days * 86400;
    // civil from days (Hinnant)
    days += 719468;
    // Reverses daysFromCivil(). Day 0 is 719468 after the shift: era 4, doe 135080, yoe 369, doy
    // 306, mp 10 (January, counted from March), dd 1. The year is 1969 until the January and
    // February correction makes it 1970.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
    const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
    y += mm <= 2;
    const int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y),
                                mm, dd, static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                                static_cast<long long>(rem % 60));
    return size_t(n);
}

QString formatIsoDate(const QDateTime& date) {
    char buf[32];
    const size_t n = formatIsoDate(date, buf);
    return QString::fromLatin1(buf, qsizetype(n));
}

// ---- decoder ---------------------------------------------------------------------

QString Decoder::sharedText(std::string_view utf8) {
    // The lookup works on the view itself, without building a key. A hit returns a QString that
    // shares the stored one's data; a miss stores its own copy of the bytes, so utf8 need not
    // outlive the call.
    if (const auto it = m_texts.find(utf8); it != m_texts.end()) return it->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    m_texts.emplace(std::piecewise_construct, std::forward_as_tuple(utf8), std::forward_as_tuple(text));
    return text;
}

// The pointer refers to the table's entry, which later insertions do not move; it is valid as long
// as the decoder's table.
const QUrl* Decoder::sharedUrl(std::string_view text) const {
    const auto it = m_urls.find(text);
    return it == m_urls.end() ? nullptr : &it->second;
}

void Decoder::keepUrl(std::string_view text, const QUrl& url) {
    m_urls.emplace(std::piecewise_construct, std::forward_as_tuple(text), std::forward_as_tuple(url));
}

void Decoder::fail(DecodeError::Kind kind, const QString& message) const {
    // The path must be taken before the throw, since unwinding destroys the Scope objects and each
    // one pops its step.
    throw DecodeError(kind, currentPath(), message);
}

// Steps "tasks", 3, "url" give "tasks[3].url"; an index gets no dot before it. A dynamicKey points
// at a string owned by the code that opened the Scope, so it is read only while that step is on
// the path.
QString Decoder::currentPath() const {
    QString out;
    for (const auto& e : m_path) {
        if (e.index >= 0) {
            out += QLatin1Char('[') + QString::number(e.index) + QLatin1Char(']');
            continue;
        }
        if (!out.isEmpty()) out += QLatin1Char('.');
        out += e.dynamicKey ? *e.dynamicKey : QString(e.key);
    }
    return out;
}

namespace {

const char* typeName(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return "a boolean";
    case Value::Type::Number: return "a number";
    case Value::Type::String: return "a string";
    case Value::Type::Array: return "an array";
    case Value::Type::Object: return "an object";
    case Value::Type::Undefined: return "nothing";
    }
    return "something else";
}

}  // namespace

// Never returns, because fail() throws; callers go straight on to read the value as the expected
// type.
void typeMismatch(Decoder& d, const char* expected, const Value& found) {
    d.fail(DecodeError::Kind::TypeMismatch,
           QStringLiteral("Expected %1 but found %2").arg(QLatin1String(expected), QLatin1String(typeName(found))));
}

// Throwing from the constructor means that a reader exists only over a real object.
ObjectReader::ObjectReader(const Value& value, Decoder& decoder) : m_obj(value), m_d(decoder) {
    if (!value.isObject()) typeMismatch(decoder, "an object", value);
}

void requireArray(const Value& v, Decoder& d) {
    if (!v.isArray()) typeMismatch(d, "an array", v);
}

void requireObject(const Value& v, Decoder& d) {
    if (!v.isObject()) typeMismatch(d, "an object", v);
}

QString Codec<QString>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a string", v);
    return v.toString();
}

SharedText Codec<SharedText>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a string", v);
    return {d.sharedText(v.utf8())};
}

bool Codec<bool>::decode(const Value& v, Decoder& d) {
    if (!v.isBool()) typeMismatch(d, "a boolean", v);
    return v.toBool();
}

qint64 Codec<qint64>::decode(const Value& v, Decoder& d) {
    if (!v.isNumber()) typeMismatch(d, "an integer", v);
    // Integers bypass double, which holds every whole number exactly only up to 2^53.
    if (v.isInteger()) return v.toInteger();
    // A whole number written with a fraction or exponent ("3.0", "1e3") still reads.
    const double n = v.toDouble();
    // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does. NaN fails
    // the first comparison and infinities fail the range, so the cast below is always defined.
    if (std::trunc(n) != n || n < -9223372036854775808.0 || n >= 9223372036854775808.0)
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Number %1 does not fit an integer").arg(n, 0, 'g', 17));
    return qint64(n);
}

// Goes through the 64-bit codec, so "3.0" reads as 3, while 2147483648 passes there and fails the
// range check here.
int Codec<int>::decode(const Value& v, Decoder& d) {
    const qint64 n = Codec<qint64>::decode(v, d);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Number %1 does not fit a 32-bit integer").arg(n));
    return int(n);
}

double Codec<double>::decode(const Value& v, Decoder& d) {
    if (!v.isNumber()) typeMismatch(d, "a number", v);
    return v.toDouble();
}

QDateTime Codec<QDateTime>::decode(const Value& v, Decoder& d) {
    if (d.dates() == DateForm::ReferenceSeconds) {
        if (!v.isNumber()) typeMismatch(d, "a number of seconds", v);
        const double secs = v.toDouble();
        // The limit keeps the millisecond value near 1e16 at most, well inside qint64, before
        // llround() is called.
        if (!std::isfinite(secs) || std::fabs(secs) > 1e13)
            d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Date out of range: %1").arg(secs));
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((secs + kReferenceEpochOffset) * 1000.0)), Qt::UTC);
    }
    if (!v.isString()) typeMismatch(d, "a date string", v);
    QDateTime t = parseIsoDate(v.utf8(), d.dates() == DateForm::Iso8601Lenient);
    if (!t.isValid())
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Expected date string to be ISO8601-formatted: %1").arg(v.toString()));
    return t;
}

// The numeric form keeps milliseconds, so 978307200500 ms is written as 0.5; the text form drops
// them.
void Codec<QDateTime>::encode(const QDateTime& t, Writer& w) {
    if (!t.isValid()) throw EncodeError(QStringLiteral("Unable to encode an invalid date"));
    if (w.dates() == DateForm::ReferenceSeconds) {
        w.real(double(t.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpochOffset));
        return;
    }
    char buf[32];
    const size_t n = formatIsoDate(t, buf);
    w.string(QLatin1StringView(buf, qsizetype(n)));
}

QUrl Codec<QUrl>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a URL string", v);
    // Links repeat across records (a meeting room's, a series'); one parsed copy serves them all.
    const std::string_view text = v.utf8();
    if (const QUrl* known = d.sharedUrl(text)) return *known;
    const QString s = v.toString();
    QUrl u(s, QUrl::StrictMode);
    if (s.isEmpty() || !u.isValid())
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Invalid URL string: %1").arg(s));
    // Stored only after the validity check, so a hit in sharedUrl() can skip parsing and checking.
    d.keepUrl(text, u);
    return u;
}

void Codec<QUrl>::encode(const QUrl& u, Writer& w) {
    const QByteArray encoded = u.toEncoded();
    w.string(QLatin1StringView(encoded.constData(), encoded.size()));
}

QUuid Codec<QUuid>::decode(const Value& v, Decoder& d) {
    if (!v.isString()) typeMismatch(d, "a UUID string", v);
    const std::string_view s = v.utf8();
    // QUuid also reads braced and other forms; only the plain hyphenated text is a UUID here.
    const QUuid u = s.size() == 36 ? QUuid::fromString(QLatin1StringView(s.data(), 36)) : QUuid();
    // QUuid signals a failed parse with the null UUID, which is also the correct reading of the
    // all-zero text; comparing the text tells the two apart.
    if (u.isNull() && s != "00000000-0000-0000-0000-000000000000")
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Attempted to decode UUID from invalid UUID string: %1").arg(v.toString()));
    return u;
}

void Codec<QUuid>::encode(const QUuid& u, Writer& w) {
    const QByteArray text = u.toByteArray(QUuid::WithoutBraces).toUpper();
    w.string(QLatin1StringView(text.constData(), text.size()));
}

QJsonObject Codec<QJsonObject>::decode(const Value& v, Decoder& d) {
    // Checked first because toObject() returns an empty object for any other type, which would
    // hide the mismatch.
    requireObject(v, d);
    return v.toQJsonValue().toObject();
}

// ---- whole values -----------------------------------------------------------------

QJsonValue parse(const QByteArray& bytes) { return Document::parse(bytes)->root().toQJsonValue(); }

QByteArray serialize(const QJsonValue& value, bool sortKeys) {
    // The date form has no effect here, as a QJsonValue has no date type.
    Writer w(DateForm::Iso8601, sortKeys);
    w.value(value);
    return w.take();
}

}  // namespace json

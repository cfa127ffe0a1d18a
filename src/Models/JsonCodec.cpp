#include "Models/JsonCodec.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace json {

DecodeError::DecodeError(Kind kind, QString path, QString message)
    : std::runtime_error((path.isEmpty() ? message : path + QStringLiteral(": ") + message).toStdString()),
      m_kind(kind),
      m_path(std::move(path)),
      m_message(std::move(message)) {}

QString DecodeError::description() const { return QString::fromStdString(what()); }

EncodeError::EncodeError(const QString& message) : std::runtime_error(message.toStdString()) {}

// ---- dates ---------------------------------------------------------------------

namespace {

bool digits(QStringView s, qsizetype at, int count, int& out) {
    if (at + count > s.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[at + i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + int(c - u'0');
    }
    out = v;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    y -= m <= 2;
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

}  // namespace

QDateTime parseIsoDate(QStringView s, bool allowFraction) {
    int y, mo, d, h, mi, se;
    if (!digits(s, 0, 4, y) || s.size() < 20 || s[4] != u'-' || !digits(s, 5, 2, mo) || s[7] != u'-' ||
        !digits(s, 8, 2, d) || (s[10] != u'T' && s[10] != u't') || !digits(s, 11, 2, h) || s[13] != u':' ||
        !digits(s, 14, 2, mi) || s[16] != u':' || !digits(s, 17, 2, se))
        return {};
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || se > 59) return {};
    qsizetype i = 19;
    qint64 ms = 0;
    if (s[i] == u'.') {
        if (!allowFraction) return {};
        ++i;
        const qsizetype begin = i;
        int scale = 100;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            ms += scale * (s[i].unicode() - u'0');
            scale /= 10;
            ++i;
        }
        if (i == begin) return {};
    }
    if (i >= s.size()) return {};
    qint64 offsetSeconds = 0;
    if (s[i] == u'Z' || s[i] == u'z') {
        ++i;
    } else if (s[i] == u'+' || s[i] == u'-') {
        int oh, om;
        if (!digits(s, i + 1, 2, oh) || i + 3 >= s.size() || s[i + 3] != u':' || !digits(s, i + 4, 2, om))
            return {};
        if (oh > 23 || om > 59) return {};
        offsetSeconds = (oh * 3600 + om * 60) * (s[i] == u'-' ? -1 : 1);
        i += 6;
    } else {
        return {};
    }
    if (i != s.size()) return {};
    const qint64 secs = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(secs * 1000 + ms, Qt::UTC);
}

QString formatIsoDate(const QDateTime& date) {
    qint64 ms = date.toMSecsSinceEpoch();
    qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    qint64 days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    qint64 rem = secs - days * 86400;
    // civil from days (Hinnant)
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
    const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
    y += mm <= 2;
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), mm,
                                dd, static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                                static_cast<long long>(rem % 60));
    return QString::fromLatin1(buf, n);
}

// ---- decoder ---------------------------------------------------------------------

void Decoder::fail(DecodeError::Kind kind, const QString& message) const {
    throw DecodeError(kind, currentPath(), message);
}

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

const char* typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: return "nothing";
    }
    return "something else";
}

[[noreturn]] void mismatch(Decoder& d, const char* expected, const QJsonValue& v) {
    d.fail(DecodeError::Kind::TypeMismatch,
           QStringLiteral("Expected %1 but found %2").arg(QLatin1String(expected), QLatin1String(typeName(v))));
}

}  // namespace

ObjectReader::ObjectReader(const QJsonValue& value, Decoder& decoder) : m_d(decoder) {
    if (!value.isObject()) mismatch(decoder, "an object", value);
    m_obj = value.toObject();
}

bool ObjectReader::has(QLatin1StringView key) const {
    const QJsonValue v = m_obj.value(key);
    return !v.isUndefined() && !v.isNull();
}

QJsonArray requireArray(const QJsonValue& v, Decoder& d) {
    if (!v.isArray()) mismatch(d, "an array", v);
    return v.toArray();
}

QJsonObject requireObject(const QJsonValue& v, Decoder& d) {
    if (!v.isObject()) mismatch(d, "an object", v);
    return v.toObject();
}

QString Codec<QString>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isString()) mismatch(d, "a string", v);
    return v.toString();
}

bool Codec<bool>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isBool()) mismatch(d, "a boolean", v);
    return v.toBool();
}

qint64 Codec<qint64>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isDouble()) mismatch(d, "an integer", v);
    constexpr qint64 kSentinel = std::numeric_limits<qint64>::min();
    const qint64 n = v.toInteger(kSentinel);
    if (n == kSentinel && v.toDouble() != double(kSentinel))
        d.fail(DecodeError::Kind::DataCorrupted,
               QStringLiteral("Number %1 does not fit an integer").arg(v.toDouble(), 0, 'g', 17));
    return n;
}

int Codec<int>::decode(const QJsonValue& v, Decoder& d) {
    const qint64 n = Codec<qint64>::decode(v, d);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Number %1 does not fit a 32-bit integer").arg(n));
    return int(n);
}

double Codec<double>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isDouble()) mismatch(d, "a number", v);
    return v.toDouble();
}

QJsonValue Codec<double>::encode(double n, Encoder&) {
    if (!std::isfinite(n)) throw EncodeError(QStringLiteral("Unable to encode a non-finite number"));
    return n;
}

QDateTime Codec<QDateTime>::decode(const QJsonValue& v, Decoder& d) {
    if (d.dates() == DateForm::ReferenceSeconds) {
        if (!v.isDouble()) mismatch(d, "a number of seconds", v);
        const double secs = v.toDouble();
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((secs + kReferenceEpochOffset) * 1000.0)),
                                              Qt::UTC);
    }
    if (!v.isString()) mismatch(d, "a date string", v);
    const QString s = v.toString();
    QDateTime t = parseIsoDate(s, d.dates() == DateForm::Iso8601Lenient);
    if (!t.isValid())
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Expected date string to be ISO8601-formatted: %1").arg(s));
    return t;
}

QJsonValue Codec<QDateTime>::encode(const QDateTime& t, Encoder& e) {
    if (!t.isValid()) throw EncodeError(QStringLiteral("Unable to encode an invalid date"));
    if (e.dates() == DateForm::ReferenceSeconds)
        return double(t.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpochOffset);
    return formatIsoDate(t);
}

QUrl Codec<QUrl>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isString()) mismatch(d, "a URL string", v);
    const QString s = v.toString();
    QUrl u(s, QUrl::StrictMode);
    if (s.isEmpty() || !u.isValid()) d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Invalid URL string: %1").arg(s));
    return u;
}

QJsonValue Codec<QUrl>::encode(const QUrl& u, Encoder&) { return QString::fromUtf8(u.toEncoded()); }

QUuid Codec<QUuid>::decode(const QJsonValue& v, Decoder& d) {
    if (!v.isString()) mismatch(d, "a UUID string", v);
    const QString s = v.toString();
    // QUuid also reads braced and other forms; only the plain hyphenated text is a UUID here.
    const QUuid u = s.size() == 36 ? QUuid::fromString(s) : QUuid();
    if (u.isNull() && s != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        d.fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Attempted to decode UUID from invalid UUID string: %1").arg(s));
    return u;
}

QJsonValue Codec<QUuid>::encode(const QUuid& u, Encoder&) { return u.toString(QUuid::WithoutBraces).toUpper(); }

QJsonObject Codec<QJsonObject>::decode(const QJsonValue& v, Decoder& d) { return requireObject(v, d); }

// ---- whole values -----------------------------------------------------------------

QJsonValue parse(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')) ++i;
    QJsonParseError err{};
    if (i < bytes.size() && (bytes[i] == '{' || bytes[i] == '[')) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (err.error == QJsonParseError::NoError) return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    } else {
        // A top-level fragment: read it as the one element of an array.
        QByteArray wrapped;
        wrapped.reserve(bytes.size() + 2);
        wrapped.append('[').append(bytes).append(']');
        const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &err);
        if (err.error == QJsonParseError::NoError && doc.array().size() == 1) return doc.array().at(0);
        if (err.error == QJsonParseError::NoError) err.error = QJsonParseError::IllegalValue;
        if (err.offset > 0) --err.offset;
    }
    throw DecodeError(DecodeError::Kind::DataCorrupted, QString(),
                      QStringLiteral("The given data was not valid JSON: %1 at offset %2")
                          .arg(err.errorString())
                          .arg(err.offset));
}

QByteArray serialize(const QJsonValue& value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace json

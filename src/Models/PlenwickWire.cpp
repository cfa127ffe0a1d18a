/*
 * Sets how dates are read and written as days, and reads single values out of free-form JSON. The
 * pjson readers take a pointer in which null means the value is missing, so a lookup by member can
 * be passed straight to them without a check. Each gives none for a value it cannot read, except
 * the list reader, which gives an empty list.
 */
#include "Models/PlenwickWire.h"

#include <QDate>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace PlenwickWire {

QDateTime date(QStringView text) {
    // Fractional seconds first, then whole ones; the same parser takes both.
    return json::parseIsoDate(text, true);
}

// The day is the user's local one: 23:30 UTC on 1 May gives 2 May in a zone two hours ahead.
QString day(const QDateTime& t) {
    const QDate d = t.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

json::Decoder decoder() { return json::Decoder(json::DateForm::Iso8601Lenient); }

}  // namespace PlenwickWire

namespace pjson {

const PlenwickJSON* member(const PlenwickJSON& v, QAnyStringView key) {
    const auto* object = v.getIf<PlenwickJSON::Object>();
    if (!object) return nullptr;
    const auto it = object->constFind(key.toString());
    // Points into the object itself, so the result lasts only while `v` lives unchanged.
    return it == object->cend() ? nullptr : &*it;
}

const PlenwickJSON* member(const PlenwickJSON* v, QAnyStringView key) { return v ? member(*v, key) : nullptr; }

std::optional<QString> string(const PlenwickJSON* v) {
    if (const auto* s = v ? v->getIf<QString>() : nullptr) return *s;
    return std::nullopt;
}

std::optional<bool> boolean(const PlenwickJSON* v) {
    if (const auto* b = v ? v->getIf<bool>() : nullptr) return *b;
    return std::nullopt;
}

QStringList strings(const PlenwickJSON* v) {
    QStringList out;
    if (const auto* a = v ? v->getIf<PlenwickJSON::Array>() : nullptr)
        for (const PlenwickJSON& e : *a)
            if (const auto* s = e.getIf<QString>()) out.push_back(*s);
    return out;
}

std::optional<QDateTime> date(const PlenwickJSON* v) {
    const std::optional<QString> s = string(v);
    if (!s) return std::nullopt;
    QDateTime t = PlenwickWire::date(*s);
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<double> number(const PlenwickJSON* v) {
    if (!v) return std::nullopt;
    if (const auto* n = v->getIf<double>()) return *n;
    const auto* s = v->getIf<QString>();
    if (!s || s->isEmpty()) return std::nullopt;
    const QByteArray text = s->toUtf8();
    // strtod skips leading white space, which must not read here; the locale is the C one.
    if (std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    for (const char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;  // no "inf", "nan" or hexadecimal forms
    char* end = nullptr;
    errno = 0;
    const double n = std::strtod(text.constData(), &end);
    // The whole text must be used up: "1.5e" stops after "1.5" and gives none.
    if (end != text.constData() + text.size()) return std::nullopt;
    return n;
}

std::optional<qint64> integer(const PlenwickJSON* v) {
    const std::optional<double> n = number(v);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    // Drops the fraction towards zero, so 45.9 gives 45. The lower bound fits a qint64 and is let
    // through; the upper one is one past the largest qint64, which a double cannot hold exactly,
    // hence >=.
    const double t = std::trunc(*n);
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0) return std::nullopt;
    return qint64(t);
}

}  // namespace pjson

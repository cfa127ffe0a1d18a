/*
 * Both functions go through std::to_chars, which ignores the locale; an instant is first turned
 * from whole milliseconds into fractional seconds.
 */
#include "Support/DecimalText.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DecimalText {

QString shortest(double value) {
    if (!std::isfinite(value)) return value != value ? u"nan"_s : (value > 0 ? u"inf"_s : u"-inf"_s);
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Zero is let in by name, as it lies below 1e-4 yet must read "0.0".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Fixed notation gives 5 as "5", which becomes "5.0"; 5.25 stays.
    if (plain && !text.contains(u'.')) text += u".0"_s;
    return text;
}

QString secondsSince1970(const QDateTime& t) { return shortest(double(t.toMSecsSinceEpoch()) / 1000.0); }

}  // namespace DecimalText

#pragma once

#include <QDateTime>
#include <QString>

// Numbers written into text keys (event keys, anchors, signatures), the same
// on every machine and in every locale.
namespace DecimalText {

// The shortest decimal text that reads back as the same double, in plain
// notation, with ".0" after a whole number: "1736157600.0", "1736157600.25".
// Beyond 2^53 in magnitude, and below 0.0001, the exponent form ("1e+20").
QString shortest(double value);

// The instant's seconds since 1970-01-01 00:00 UTC, written as above.
QString secondsSince1970(const QDateTime& t);

}  // namespace DecimalText

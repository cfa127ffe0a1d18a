#pragma once

// What every assistant payload shares: the date rule, the wire day, the JSON
// reader set up for assistant dates, and typed looks into free-form JSON.

#include "Models/JSONValue.h"
#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Free-form JSON of the assistant (action payloads and results).
using PlenwickJSON = JSONValue;

namespace PlenwickWire {

// An ISO-8601 internet date-time with a zone designator, with or without
// fractional seconds; invalid for anything else.
QDateTime date(QStringView text);
// The local calendar day of `t` as "yyyy-MM-dd".
QString day(const QDateTime& t);
// A reader for one assistant payload: keys as written, dates by the date rule.
json::Decoder decoder();

}  // namespace PlenwickWire

// Typed looks into a PlenwickJSON value; none converts between JSON types
// except int() and date().
namespace pjson {

// The member `key` of an object; null pointer otherwise.
const PlenwickJSON* member(const PlenwickJSON& v, QAnyStringView key);
const PlenwickJSON* member(const PlenwickJSON* v, QAnyStringView key);
std::optional<QString> string(const PlenwickJSON* v);
std::optional<bool> boolean(const PlenwickJSON* v);
// The text elements of an array, others skipped; empty for anything else.
QStringList strings(const PlenwickJSON* v);
// A text read by the date rule.
std::optional<QDateTime> date(const PlenwickJSON* v);
// A number, or a text that reads wholly as a decimal number, truncated toward zero.
std::optional<qint64> integer(const PlenwickJSON* v);
// As integer() without the truncation.
std::optional<double> number(const PlenwickJSON* v);

}  // namespace pjson

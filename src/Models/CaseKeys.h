#pragma once
// Records stored as one member named after their case: {"linear": {"_0": …}}.
#include <QLatin1StringView>
#include <QtGlobal>

#include <span>

namespace json {
class ObjectReader;

// The index in `names` of the one case `r` holds. Members named after no case
// are ignored; none or more than one fails the decoder.
qsizetype onlyCase(ObjectReader& r, std::span<const QLatin1StringView> names);
}  // namespace json

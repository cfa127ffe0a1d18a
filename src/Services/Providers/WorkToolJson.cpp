/*
 * Reads a JSON member as text: strings unchanged, whole numbers without decimals, other numbers
 * with six, so 1.5 gives "1.500000".
 */
#include "Services/Providers/WorkToolJson.h"

namespace worktooljson {

std::optional<QString> text(json::ObjectReader& r, QLatin1StringView key) {
    const json::Value v = r.find(key);
    if (v.isString()) return v.toString();
    if (v.isNumber()) return v.isInteger() ? QString::number(v.toInteger()) : QString::number(v.toDouble(), 'f', 6);
    return std::nullopt;
}

}  // namespace worktooljson

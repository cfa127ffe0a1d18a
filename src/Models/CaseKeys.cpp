/*
 * Tests every name and counts the hits instead of stopping at the first, so that an object holding
 * two cases is refused just like one holding none.
 */
#include "Models/CaseKeys.h"

#include "Models/JsonCodec.h"

namespace json {

qsizetype onlyCase(ObjectReader& r, std::span<const QLatin1StringView> names) {
    qsizetype found = -1;
    int count = 0;
    for (qsizetype i = 0; i < qsizetype(names.size()); ++i) {
        if (r.contains(names[size_t(i)])) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        r.decoder().fail(DecodeError::Kind::TypeMismatch,
                         QStringLiteral("Invalid number of keys found, expected one."));
    return found;
}

}  // namespace json

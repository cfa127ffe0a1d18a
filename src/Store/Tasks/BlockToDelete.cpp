/*
 * Reads and writes a pending block deletion under three matching key names, so an encoded value
 * decodes to an equal one.
 */
#include "Store/Tasks/BlockToDelete.h"

using namespace Qt::StringLiterals;

BlockToDelete BlockToDelete::decode(json::ObjectReader& r) {
    return {r.required<QString>("calendarKey"_L1), r.required<QString>("eventId"_L1), r.required<QString>("title"_L1)};
}

void BlockToDelete::encode(json::ObjectWriter& w) const {
    w.put("calendarKey"_L1, calendarKey);
    w.put("eventId"_L1, eventId);
    w.put("title"_L1, title);
}

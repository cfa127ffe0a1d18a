/*
 * Reads a calendar from JSON, writes it back under the same keys and hashes it; a record must hold
 * everything except the provider and the meeting kinds.
 */
#include "Models/GCalendar.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

GCalendar GCalendar::decode(json::ObjectReader& r) {
    GCalendar c;
    c.id = r.required<QString>("id"_L1);
    c.accountEmail = r.required<QString>("accountEmail"_L1);
    c.summary = r.required<QString>("summary"_L1);
    c.colorHex = r.required<QString>("colorHex"_L1);
    c.isPrimary = r.required<bool>("isPrimary"_L1);
    c.accessRole = r.required<QString>("accessRole"_L1);
    c.calendarProvider = r.optional<QString>("calendarProvider"_L1);
    // Kept as an optional, so a calendar that names no list stays distinct from one whose list is
    // empty.
    c.onlineMeetingProviders = r.optional<QList<QString>>("onlineMeetingProviders"_L1);
    return c;
}

void GCalendar::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("accountEmail"_L1, accountEmail);
    w.put("summary"_L1, summary);
    w.put("colorHex"_L1, colorHex);
    w.put("isPrimary"_L1, isPrimary);
    w.put("accessRole"_L1, accessRole);
    w.put("calendarProvider"_L1, calendarProvider);
    w.put("onlineMeetingProviders"_L1, onlineMeetingProviders);
}

// A renamed or recoloured calendar is no longer equal to its old value; use key() to follow the
// calendar itself.
size_t qHash(const GCalendar& c, size_t seed) {
    return recordhash::combine(seed, c.id, c.accountEmail, c.summary, c.colorHex, c.isPrimary, c.accessRole,
                               c.calendarProvider, c.onlineMeetingProviders);
}

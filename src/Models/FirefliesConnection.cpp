/*
 * Reads a connection from JSON, writes it back under the same keys and hashes it; only the id is
 * required.
 */
#include "Models/FirefliesConnection.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

FirefliesConnection FirefliesConnection::decode(json::ObjectReader& r) {
    FirefliesConnection c;
    c.id = r.required<QString>("id"_L1);
    c.email = r.value<QString>("email"_L1, {});
    c.name = r.value<QString>("name"_L1, {});
    // This fallback repeats the member default, so a record without the key counts as enabled.
    c.isEnabled = r.value<bool>("isEnabled"_L1, true);
    c.needsReauth = r.value<bool>("needsReauth"_L1, false);
    c.lastSync = r.optional<QDateTime>("lastSync"_L1);
    c.includeEveryone = r.value<bool>("includeEveryone"_L1, false);
    return c;
}

void FirefliesConnection::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("email"_L1, email);
    w.put("name"_L1, name);
    w.put("isEnabled"_L1, isEnabled);
    w.put("needsReauth"_L1, needsReauth);
    w.put("lastSync"_L1, lastSync);
    w.put("includeEveryone"_L1, includeEveryone);
}

// Equal connections must hash alike, so only fields that operator== compares may be mixed in.
size_t qHash(const FirefliesConnection& c, size_t seed) {
    return recordhash::combine(seed, c.id, c.email, c.name, c.isEnabled, c.needsReauth, c.lastSync, c.includeEveryone);
}

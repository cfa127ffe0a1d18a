/*
 * Reads and writes a SecretEntry under the same two keys and hashes both fields.
 */
#include "Models/SecretEntry.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

SecretEntry SecretEntry::decode(json::ObjectReader& r) {
    SecretEntry e;
    // Required, but null is a value here (JSONValue accepts it).
    e.value = r.required<JSONValue>("value"_L1);
    // Required as well: without a time, two copies could not be ranked.
    e.updatedAt = r.required<QDateTime>("updatedAt"_L1);
    return e;
}

void SecretEntry::encode(json::ObjectWriter& w) const {
    w.put("value"_L1, value);
    w.put("updatedAt"_L1, updatedAt);
}

size_t qHash(const SecretEntry& e, size_t seed) { return recordhash::combine(seed, e.value, e.updatedAt); }

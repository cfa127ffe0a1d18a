/*
 * Reads, writes and hashes a filter that either lets everything through or lists ids.
 */
#include "Models/LinearSelection.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

LinearSelection LinearSelection::decode(json::ObjectReader& r) {
    // Any mode but exactly "only" means no restriction.
    if (r.required<QString>("mode"_L1) != "only"_L1) return all();
    return only(r.value<QList<QString>>("ids"_L1, {}));
}

void LinearSelection::encode(json::ObjectWriter& w) const {
    if (kind == Kind::all) {
        w.put("mode"_L1, QStringLiteral("all"));
        return;
    }
    w.put("mode"_L1, QStringLiteral("only"));
    w.put("ids"_L1, ids);
}

// Equality ignores ids left over in an unrestricted selection, so the hash must skip them too, or
// equal selections could hash differently.
size_t qHash(const LinearSelection& s, size_t seed) {
    return s.kind == LinearSelection::Kind::all ? qHash(0, seed) : recordhash::combine(seed, 1, s.ids);
}

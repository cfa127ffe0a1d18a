/*
 * Reads and writes a label as an object with two required texts; the hash takes both, so labels
 * that compare equal hash alike.
 */
#include "Models/LinearLabel.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

LinearLabel LinearLabel::decode(json::ObjectReader& r) {
    LinearLabel l;
    l.name = r.required<QString>("name"_L1);
    l.colorHex = r.required<QString>("colorHex"_L1);
    return l;
}

void LinearLabel::encode(json::ObjectWriter& w) const {
    w.put("name"_L1, name);
    w.put("colorHex"_L1, colorHex);
}

size_t qHash(const LinearLabel& label, size_t seed) { return recordhash::combine(seed, label.name, label.colorHex); }

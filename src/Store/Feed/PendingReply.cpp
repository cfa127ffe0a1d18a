/*
 * Writes the answer and its time under the same two keys that decoding reads.
 */
#include "Store/Feed/PendingReply.h"

using namespace Qt::StringLiterals;

PendingReply PendingReply::decode(json::ObjectReader& r) {
    return {r.required<QString>("status"_L1), r.required<QDateTime>("at"_L1)};
}

void PendingReply::encode(json::ObjectWriter& w) const {
    w.put("status"_L1, status);
    w.put("at"_L1, at);
}

/*
 * Reads a task's reference to an action item from JSON, writes it back under the same keys and
 * hashes it.
 */
#include "Models/FirefliesRef.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

FirefliesRef FirefliesRef::decode(json::ObjectReader& r) {
    FirefliesRef x;
    x.connectionID = r.required<QString>("connectionID"_L1);
    x.itemId = r.required<QString>("itemId"_L1);
    x.transcriptId = r.required<QString>("transcriptId"_L1);
    x.transcriptTitle = r.required<QString>("transcriptTitle"_L1);
    x.meetingAt = r.required<QDateTime>("meetingAt"_L1);
    x.transcriptUrl = r.optional<QUrl>("transcriptUrl"_L1);
    x.owner = r.optional<QString>("owner"_L1);
    return x;
}

// A key renamed here must be renamed in decode() too, and records already written under the old
// name would then fail if it is a required one.
void FirefliesRef::encode(json::ObjectWriter& w) const {
    w.put("connectionID"_L1, connectionID);
    w.put("itemId"_L1, itemId);
    w.put("transcriptId"_L1, transcriptId);
    w.put("transcriptTitle"_L1, transcriptTitle);
    w.put("meetingAt"_L1, meetingAt);
    w.put("transcriptUrl"_L1, transcriptUrl);
    w.put("owner"_L1, owner);
}

// The connection takes part as in operator==: one item seen through two connections makes two
// different refs.
size_t qHash(const FirefliesRef& x, size_t seed) {
    return recordhash::combine(seed, x.connectionID, x.itemId, x.transcriptId, x.transcriptTitle, x.meetingAt,
                               x.transcriptUrl, x.owner);
}

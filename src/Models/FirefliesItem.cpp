/*
 * Reads an action item from JSON, writes it back under the same keys and hashes it; only the link
 * and the owner may be absent.
 */
#include "Models/FirefliesItem.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

FirefliesItem FirefliesItem::decode(json::ObjectReader& r) {
    FirefliesItem x;
    x.itemId = r.required<QString>("itemId"_L1);
    x.transcriptId = r.required<QString>("transcriptId"_L1);
    x.transcriptTitle = r.required<QString>("transcriptTitle"_L1);
    x.meetingAt = r.required<QDateTime>("meetingAt"_L1);
    x.transcriptUrl = r.optional<QUrl>("transcriptUrl"_L1);
    x.owner = r.optional<QString>("owner"_L1);
    x.text = r.required<QString>("text"_L1);
    // Required although the member starts at 0, so a lost position cannot pass for position 0.
    x.index = r.required<qint64>("index"_L1);
    return x;
}

void FirefliesItem::encode(json::ObjectWriter& w) const {
    w.put("itemId"_L1, itemId);
    w.put("transcriptId"_L1, transcriptId);
    w.put("transcriptTitle"_L1, transcriptTitle);
    w.put("meetingAt"_L1, meetingAt);
    w.put("transcriptUrl"_L1, transcriptUrl);
    w.put("owner"_L1, owner);
    w.put("text"_L1, text);
    w.put("index"_L1, index);
}

// Covers the fields operator== compares, so an item whose text was edited is a different value
// with its own hash input.
size_t qHash(const FirefliesItem& x, size_t seed) {
    return recordhash::combine(seed, x.itemId, x.transcriptId, x.transcriptTitle, x.meetingAt, x.transcriptUrl, x.owner,
                               x.text, x.index);
}

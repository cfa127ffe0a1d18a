/*
 * Reads, writes and hashes the reference from a task to its Slack message. The five texts that
 * place and attribute the message are required; the link and the remembered text may be absent.
 */
#include "Models/SlackRef.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

SlackRef SlackRef::decode(json::ObjectReader& r) {
    SlackRef x;
    x.connectionID = r.required<QString>("connectionID"_L1);
    x.channelId = r.required<QString>("channelId"_L1);
    x.channelName = r.required<QString>("channelName"_L1);
    x.messageTs = r.required<QString>("messageTs"_L1);
    x.authorName = r.required<QString>("authorName"_L1);
    x.permalink = r.optional<QUrl>("permalink"_L1);
    x.messageText = r.optional<QString>("messageText"_L1);
    return x;
}

void SlackRef::encode(json::ObjectWriter& w) const {
    w.put("connectionID"_L1, connectionID);
    w.put("channelId"_L1, channelId);
    w.put("channelName"_L1, channelName);
    w.put("messageTs"_L1, messageTs);
    w.put("authorName"_L1, authorName);
    w.put("permalink"_L1, permalink);
    w.put("messageText"_L1, messageText);
}

// The remembered text counts too, as in equality: two references to one message differ once their
// messageText differs, and an absent text is not equal to an empty one.
size_t qHash(const SlackRef& x, size_t seed) {
    return recordhash::combine(seed, x.connectionID, x.channelId, x.channelName, x.messageTs, x.authorName, x.permalink,
                               x.messageText);
}

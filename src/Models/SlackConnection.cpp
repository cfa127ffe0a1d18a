/*
 * Reads, writes and hashes one Slack connection. Only the id must be present; the other fields
 * fall back to a default or stay absent, so a sparse record still reads.
 */
#include "Models/SlackConnection.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

SlackConnection SlackConnection::decode(json::ObjectReader& r) {
    json::Decoder& d = r.decoder();
    SlackConnection c;
    c.id = r.required<QString>("id"_L1);
    c.teamId = r.value<QString>("teamId"_L1, {});
    c.teamName = r.value<QString>("teamName"_L1, {});
    c.userId = r.value<QString>("userId"_L1, {});
    c.userName = r.value<QString>("userName"_L1, {});
    c.isEnabled = r.value<bool>("isEnabled"_L1, true);
    // Without a stored time the decoder's clock stands in, so the same text read at two moments
    // can give unequal connections.
    c.addedAt = r.valueOr<QDateTime>("addedAt"_L1, [&] { return d.now(); });
    // Repeats the initial value in the header, because the read passes its own fallback; change
    // the two together.
    c.emoji = r.value<QString>("emoji"_L1, QStringLiteral("bookmark"));
    c.usesOAuth = r.value<bool>("usesOAuth"_L1, false);
    c.lastSync = r.optional<QDateTime>("lastSync"_L1);
    c.lastErrorText = r.optional<QString>("lastErrorText"_L1);
    c.needsReauth = r.value<bool>("needsReauth"_L1, false);
    return c;
}

void SlackConnection::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("teamId"_L1, teamId);
    w.put("teamName"_L1, teamName);
    w.put("userId"_L1, userId);
    w.put("userName"_L1, userName);
    w.put("isEnabled"_L1, isEnabled);
    w.put("addedAt"_L1, addedAt);
    w.put("emoji"_L1, emoji);
    w.put("usesOAuth"_L1, usesOAuth);
    w.put("lastSync"_L1, lastSync);
    w.put("lastErrorText"_L1, lastErrorText);
    w.put("needsReauth"_L1, needsReauth);
}

// Covers the twelve fields the defaulted equality compares, sync state included, so a connection's
// hash changes as it syncs.
size_t qHash(const SlackConnection& c, size_t seed) {
    return recordhash::combine(seed, c.id, c.teamId, c.teamName, c.userId, c.userName, c.isEnabled, c.addedAt, c.emoji,
                               c.usesOAuth, c.lastSync, c.lastErrorText, c.needsReauth);
}

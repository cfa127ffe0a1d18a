/*
 * Reads a GitHub connection from JSON, writes it back and hashes it, and turns its include
 * switches into the list of reasons it asks for. Only the id and the login are required; the other
 * fields have a fallback or stay absent. The switches are stored one by one, and the list is
 * worked out anew at each call.
 */
#include "Models/GitHubConnection.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

// The order is fixed by the code, not by the record. A record that sets no switch and names no
// repository gives "assigned" and "review_requested".
QList<QString> GitHubConnection::wantedReasons() const {
    QList<QString> out;
    if (includeAssigned) out.push_back(QStringLiteral("assigned"));
    if (includeReviewRequests) out.push_back(QStringLiteral("review_requested"));
    if (includeAuthored) out.push_back(QStringLiteral("authored"));
    if (includeMentions) out.push_back(QStringLiteral("mentioned"));
    // This reason has no switch of its own: one subscribed repository is enough to add it, and
    // clearing the list removes it.
    if (!subscribedRepos.isEmpty()) out.push_back(QStringLiteral("subscribed"));
    return out;
}

GitHubConnection GitHubConnection::decode(json::ObjectReader& r) {
    json::Decoder& d = r.decoder();
    GitHubConnection c;
    c.id = r.required<QString>("id"_L1);
    c.login = r.required<QString>("login"_L1);
    c.name = r.value<QString>("name"_L1, {});
    c.email = r.value<QString>("email"_L1, {});
    c.avatarURL = r.optional<QUrl>("avatarURL"_L1);
    c.isEnabled = r.value<bool>("isEnabled"_L1, true);
    // The fallback is the decoder's now(), so the same record without a date can read as two
    // unequal connections at different times.
    c.addedAt = r.valueOr<QDateTime>("addedAt"_L1, [&] { return d.now(); });
    c.lastSync = r.optional<QDateTime>("lastSync"_L1);
    c.lastErrorText = r.optional<QString>("lastErrorText"_L1);
    c.needsReauth = r.value<bool>("needsReauth"_L1, false);
    c.includeAssigned = r.value<bool>("includeAssigned"_L1, true);
    c.includeReviewRequests = r.value<bool>("includeReviewRequests"_L1, true);
    c.includeAuthored = r.value<bool>("includeAuthored"_L1, false);
    c.includeMentions = r.value<bool>("includeMentions"_L1, false);
    c.subscribedRepos = r.value<QList<QString>>("subscribedRepos"_L1, {});
    return c;
}

void GitHubConnection::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("login"_L1, login);
    w.put("name"_L1, name);
    w.put("email"_L1, email);
    w.put("avatarURL"_L1, avatarURL);
    w.put("isEnabled"_L1, isEnabled);
    w.put("addedAt"_L1, addedAt);
    w.put("lastSync"_L1, lastSync);
    w.put("lastErrorText"_L1, lastErrorText);
    w.put("needsReauth"_L1, needsReauth);
    w.put("includeAssigned"_L1, includeAssigned);
    w.put("includeReviewRequests"_L1, includeReviewRequests);
    w.put("includeAuthored"_L1, includeAuthored);
    w.put("includeMentions"_L1, includeMentions);
    w.put("subscribedRepos"_L1, subscribedRepos);
}

// The sync time and the last error count as well, so a connection held as a key in a hash table
// must be taken out before they change and put back afterwards.
size_t qHash(const GitHubConnection& c, size_t seed) {
    return recordhash::combine(seed, c.id, c.login, c.name, c.email, c.avatarURL, c.isEnabled, c.addedAt, c.lastSync,
                               c.lastErrorText, c.needsReauth, c.includeAssigned, c.includeReviewRequests,
                               c.includeAuthored, c.includeMentions, c.subscribedRepos);
}

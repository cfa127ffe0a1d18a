/*
 * Maps a workspace connection to and from a JSON object and hashes it. Decoding needs only the id
 * and fills other gaps with defaults, so records lacking newer fields still load. Encoding writes
 * the current field names only, which moves an older team list to the new filter once the record
 * is saved again.
 */
#include "Models/LinearConnection.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

LinearConnection LinearConnection::decode(json::ObjectReader& r) {
    json::Decoder& d = r.decoder();
    LinearConnection c;
    c.id = r.required<QString>("id"_L1);
    c.viewerId = r.value<QString>("viewerId"_L1, {});
    c.viewerName = r.value<QString>("viewerName"_L1, {});
    c.viewerEmail = r.value<QString>("viewerEmail"_L1, {});
    c.organizationId = r.value<QString>("organizationId"_L1, {});
    c.organizationName = r.value<QString>("organizationName"_L1, {});
    c.organizationURLKey = r.value<QString>("organizationURLKey"_L1, {});
    c.isEnabled = r.value<bool>("isEnabled"_L1, true);
    // A record without this date takes the decoder's time, so two reads of the same text can give
    // unequal connections.
    c.addedAt = r.valueOr<QDateTime>("addedAt"_L1, [&] { return d.now(); });
    c.usesOAuth = r.value<bool>("usesOAuth"_L1, true);
    // When a team filter is present it wins, and the older list is not consulted.
    if (auto filter = r.optional<LinearSelection>("teamFilter"_L1)) {
        c.teamFilter = std::move(*filter);
    } else {
        // Older records kept a plain list of team ids; none or an empty one meant every team.
        const auto teamIds = r.value<QList<QString>>("teamIds"_L1, {});
        // An empty list must not become only({}), which is a different selection from all() and
        // lists no team. So [] gives all(), while ["t1"] gives only t1.
        c.teamFilter = teamIds.isEmpty() ? LinearSelection::all() : LinearSelection::only(teamIds);
    }
    c.teamNames = r.value<QMap<QString, QString>>("teamNames"_L1, {});
    c.onlyAssignedToMe = r.value<bool>("onlyAssignedToMe"_L1, true);
    c.stateFilter = r.value<LinearSelection>("stateFilter"_L1, LinearSelection::all());
    c.onComplete = r.value<LinearCompleteAction>("onComplete"_L1, LinearCompleteAction::nothing);
    c.lastSync = r.optional<QDateTime>("lastSync"_L1);
    c.lastErrorText = r.optional<QString>("lastErrorText"_L1);
    c.needsReauth = r.value<bool>("needsReauth"_L1, false);
    return c;
}

void LinearConnection::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("viewerId"_L1, viewerId);
    w.put("viewerName"_L1, viewerName);
    w.put("viewerEmail"_L1, viewerEmail);
    w.put("organizationId"_L1, organizationId);
    w.put("organizationName"_L1, organizationName);
    w.put("organizationURLKey"_L1, organizationURLKey);
    w.put("isEnabled"_L1, isEnabled);
    w.put("addedAt"_L1, addedAt);
    w.put("usesOAuth"_L1, usesOAuth);
    w.put("teamFilter"_L1, teamFilter);
    w.put("teamNames"_L1, teamNames);
    w.put("onlyAssignedToMe"_L1, onlyAssignedToMe);
    w.put("stateFilter"_L1, stateFilter);
    w.put("onComplete"_L1, onComplete);
    w.put("lastSync"_L1, lastSync);
    w.put("lastErrorText"_L1, lastErrorText);
    w.put("needsReauth"_L1, needsReauth);
}

// Covers each field that equality compares, not just the id, so a changed lastSync changes the
// hash. A new field compared by operator== belongs here as well.
size_t qHash(const LinearConnection& c, size_t seed) {
    size_t names = 0;
    // QMap iterates in key order, so equal maps fold to the same number whatever order they were
    // filled in.
    for (auto it = c.teamNames.cbegin(); it != c.teamNames.cend(); ++it)
        names = qHashMulti(names, it.key(), it.value());
    return recordhash::combine(seed, c.id, c.viewerId, c.viewerName, c.viewerEmail, c.organizationId,
                               c.organizationName, c.organizationURLKey, c.isEnabled, c.addedAt, c.usesOAuth,
                               c.teamFilter, names, c.onlyAssignedToMe, c.stateFilter, c.onComplete, c.lastSync,
                               c.lastErrorText, c.needsReauth);
}

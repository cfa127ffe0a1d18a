/*
 * Stores a task's link to its issue as a JSON object and hashes it over the same fields that
 * equality compares.
 */
#include "Models/LinearRef.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

// Stricter than reading a full issue: state, team, labels and priority have no fallback here. Only
// connectionID may be absent, and it then stays empty rather than becoming an empty text.
LinearRef LinearRef::decode(json::ObjectReader& r) {
    LinearRef x;
    x.issueId = r.required<QString>("issueId"_L1);
    x.identifier = r.required<QString>("identifier"_L1);
    x.url = r.required<QUrl>("url"_L1);
    x.teamId = r.required<QString>("teamId"_L1);
    x.stateName = r.required<QString>("stateName"_L1);
    x.labels = r.required<QList<LinearLabel>>("labels"_L1);
    x.priority = r.required<qint64>("priority"_L1);
    x.connectionID = r.optional<QString>("connectionID"_L1);
    return x;
}

void LinearRef::encode(json::ObjectWriter& w) const {
    w.put("issueId"_L1, issueId);
    w.put("identifier"_L1, identifier);
    w.put("url"_L1, url);
    w.put("teamId"_L1, teamId);
    w.put("stateName"_L1, stateName);
    w.put("labels"_L1, labels);
    w.put("priority"_L1, priority);
    w.put("connectionID"_L1, connectionID);
}

size_t qHash(const LinearRef& x, size_t seed) {
    return recordhash::combine(seed, x.issueId, x.identifier, x.url, x.teamId, x.stateName, x.labels, x.priority,
                               x.connectionID);
}

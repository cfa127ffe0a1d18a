/*
 * Converts a mirrored issue between JSON and memory, and hashes it. The due date is a bare day in
 * JSON but an instant in memory, so both directions go through the current calendar.
 */
#include "Models/LinearIssue.h"

#include "Models/RecordHash.h"
#include "Support/Calendar.h"

using namespace Qt::StringLiterals;

LinearIssue LinearIssue::decode(json::ObjectReader& r) {
    LinearIssue x;
    x.id = r.required<QString>("id"_L1);
    x.identifier = r.required<QString>("identifier"_L1);
    x.title = r.required<QString>("title"_L1);
    x.description = r.optional<QString>("description"_L1);
    x.url = r.required<QUrl>("url"_L1);
    x.priority = r.value<qint64>("priority"_L1, 0);
    if (const auto text = r.optional<QString>("dueDate"_L1)) {
        // The zone is read now, so a time-zone change since the last read counts.
        if (const auto day = Calendar::parseDay(*text)) {
            const QDateTime start = Calendar::current().startOfDay(*day);
            if (start.isValid()) x.dueDate = start;
        }
    }
    x.stateName = r.value<QString>("stateName"_L1, {});
    x.stateType = r.value<QString>("stateType"_L1, {});
    x.teamId = r.value<QString>("teamId"_L1, {});
    x.labels = r.value<QList<LinearLabel>>("labels"_L1, {});
    const QString updated = r.value<QString>("updatedAt"_L1, {});
    const QDateTime parsed = json::parseIsoDate(updated, /*allowFraction=*/true);
    // An unreadable timestamp also does not reject the issue; the decoder's time stands in.
    x.updatedAt = parsed.isValid() ? parsed : r.decoder().now();
    return x;
}

void LinearIssue::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("identifier"_L1, identifier);
    w.put("title"_L1, title);
    w.put("description"_L1, description);
    w.put("url"_L1, url);
    w.put("priority"_L1, priority);
    // Turns the instant back into a day in the zone current at writing, so the day read is the day
    // written as long as the zone has not changed in between. Without a due date the key is left
    // out.
    if (dueDate) w.put("dueDate"_L1, Calendar::current().day(*dueDate).toString(u"yyyy-MM-dd"));
    w.put("stateName"_L1, stateName);
    w.put("stateType"_L1, stateType);
    w.put("teamId"_L1, teamId);
    w.put("labels"_L1, labels);
    // Always text, whatever date form the writer uses elsewhere.
    w.put("updatedAt"_L1, json::formatIsoDate(updatedAt));
}

// The due date enters as an instant, so the same JSON read under two time zones can give issues
// that differ in hash and equality.
size_t qHash(const LinearIssue& x, size_t seed) {
    return recordhash::combine(seed, x.id, x.identifier, x.title, x.description, x.url, x.priority, x.dueDate,
                               x.stateName, x.stateType, x.teamId, x.labels, x.updatedAt);
}

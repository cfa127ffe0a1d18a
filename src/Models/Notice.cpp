/*
 * Writes a notice to a JSON object and rebuilds it from one, with the same eleven keys both ways,
 * and hashes those same fields. A field added to the struct has to go into decode and encode
 * together, or it is lost on a round trip.
 */
#include "Models/Notice.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

Notice Notice::decode(json::ObjectReader& r) {
    // Every field is given, so no fresh id or time is made for a stored notice.
    return Notice{
        .id = r.required<QUuid>("id"_L1),
        .kind = r.required<Kind>("kind"_L1),
        .title = r.required<QString>("title"_L1),
        .body = r.required<QString>("body"_L1),
        .date = r.required<QDateTime>("date"_L1),
        .eventID = r.optional<QString>("eventID"_L1),
        .taskID = r.optional<QUuid>("taskID"_L1),
        .reauthID = r.optional<QString>("reauthID"_L1),
        .isRead = r.required<bool>("isRead"_L1),
        .source = r.optional<QString>("source"_L1),
        .isMention = r.optional<bool>("isMention"_L1),
    };
}

void Notice::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("kind"_L1, kind);
    w.put("title"_L1, title);
    w.put("body"_L1, body);
    w.put("date"_L1, date);
    w.put("eventID"_L1, eventID);
    w.put("taskID"_L1, taskID);
    w.put("reauthID"_L1, reauthID);
    w.put("isRead"_L1, isRead);
    w.put("source"_L1, source);
    w.put("isMention"_L1, isMention);
}

// The defaulted equality compares these same fields, so equal notices hash alike. Because isRead
// takes part, marking a notice read changes its hash.
size_t qHash(const Notice& n, size_t seed) {
    return recordhash::combine(seed, n.id, n.kind, n.title, n.body, n.date, n.eventID, n.taskID, n.reauthID, n.isRead,
                               n.source, n.isMention);
}

/*
 * Converts a day's brief between JSON and PlenwickBrief, forgiving on the way in and complete on
 * the way out. decode looks up each member on its own and keeps the default when its shape is
 * wrong, so no step depends on an earlier one. Stats and event notes are each taken or dropped as
 * a group, while a segment with unreadable times is dropped alone. encode writes the same wire
 * keys that decode looks up, nesting stats and segments on the writer it shares with the outer
 * object.
 */
#include "Models/PlenwickBrief.h"

#include "Support/WireKeys.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Whatever is not a text gives an empty string, the same as a text that was written empty.
QString briefText(json::ObjectReader& r, QLatin1StringView key) {
    const json::Value v = r.find(key);
    return v.isString() ? v.toString() : QString();
}

// Each element an object with "start" and "end" texts and "kind" and "color"
// texts or null; one that is not makes the whole list empty.
QList<PlenwickBrief::Segment> readSegments(const json::Value& list) {
    QList<PlenwickBrief::Segment> out;
    if (!list.isArray()) return out;
    for (const json::Value e : list.elements()) {
        if (!e.isObject()) return {};
        const json::Value start = e.find(wirekeys::start), end = e.find(wirekeys::end);
        const json::Value kind = e.find(wirekeys::kind), color = e.find(wirekeys::color);
        const auto textOrNone = [](const json::Value& v) { return v.isUndefined() || v.isNull() || v.isString(); };
        // Runs before the dates are read and returns a fresh list, so a third element whose kind
        // is a number also loses the two segments already collected.
        if (!start.isString() || !end.isString() || !textOrNone(kind) || !textOrNone(color)) return {};
        const QDateTime s = PlenwickWire::date(start.toString());
        const QDateTime t = PlenwickWire::date(end.toString());
        // A segment whose times do not read is left out, leaving no gap.
        if (!s.isValid() || !t.isValid()) continue;
        // Setting only the times leaves kind and color at their defaults, "free" and "grid", which
        // a null or absent member keeps.
        PlenwickBrief::Segment segment{s, t};
        if (kind.isString()) segment.kind = kind.toString();
        if (color.isString()) segment.color = color.toString();
        out.push_back(std::move(segment));
    }
    return out;
}

}  // namespace

PlenwickBrief PlenwickBrief::decode(json::ObjectReader& r) {
    PlenwickBrief b;
    b.date = briefText(r, wirekeys::date);
    if (const json::Value g = r.find(wirekeys::generatedAt); g.isString()) {
        const QDateTime t = PlenwickWire::date(g.toString());
        if (t.isValid()) b.generatedAt = t;
    }
    b.headline = briefText(r, wirekeys::headline);
    b.summary = briefText(r, wirekeys::summary);
    if (const json::Value stats = r.find(wirekeys::stats); stats.isObject()) {
        const json::Value m = stats.find(wirekeys::meetingMinutes), f = stats.find(wirekeys::focusMinutes),
                          t = stats.find(wirekeys::taskCount);
        // A count written as 30.0 still counts; 30.5 does not, and then no count does.
        const auto whole = [](const json::Value& v) {
            // Integers pass without going through double. For the rest, the bound lies below the
            // qint64 maximum of about 9.22e18, so the cast in count cannot overflow; infinity
            // fails the bound and NaN fails the equality.
            return v.isNumber() &&
                   (v.isInteger() || (std::trunc(v.toDouble()) == v.toDouble() && std::fabs(v.toDouble()) < 9.0e18));
        };
        const auto count = [](const json::Value& v) { return v.isInteger() ? v.toInteger() : qint64(v.toDouble()); };
        // All three or none: with 45, 120 and the text "3", stats stay at 0, 0, 0.
        if (whole(m) && whole(f) && whole(t)) b.stats = {count(m), count(f), count(t)};
    }
    b.segments = readSegments(r.find(wirekeys::segments));
    if (const json::Value notes = r.find(wirekeys::eventNotes); notes.isObject()) {
        for (const json::Value::Member m : notes.members()) {
            if (!m.value.isString()) {
                // One note that is no text also drops those before it, so the map is never a
                // partial one.
                b.eventNotes.clear();
                break;
            }
            b.eventNotes.insert(m.key.toString(), m.value.toString());
        }
    }
    return b;
}

void PlenwickBrief::encode(json::ObjectWriter& w) const {
    w.put(wirekeys::date, date);
    w.put(wirekeys::generatedAt, generatedAt);
    w.put(wirekeys::headline, headline);
    w.put(wirekeys::summary, summary);
    json::Writer& out = w.writer();
    // The key has to come right before beginObject, and everything put through s has to be written
    // before endObject, since both object writers feed the same stream.
    w.key(wirekeys::stats);
    out.beginObject();
    {
        json::ObjectWriter s(out);
        s.put(wirekeys::meetingMinutes, stats.meetingMinutes);
        s.put(wirekeys::focusMinutes, stats.focusMinutes);
        s.put(wirekeys::taskCount, stats.taskCount);
    }
    out.endObject();
    w.key(wirekeys::segments);
    out.beginArray();
    for (const Segment& seg : segments) {
        out.beginObject();
        json::ObjectWriter s(out);
        s.put(wirekeys::start, seg.start);
        s.put(wirekeys::end, seg.end);
        s.put(wirekeys::kind, seg.kind);
        s.put(wirekeys::color, seg.color);
        out.endObject();
    }
    out.endArray();
    w.put(wirekeys::eventNotes, eventNotes);
}

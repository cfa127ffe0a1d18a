#include "Models/PlenwickBrief.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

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
        const json::Value start = e.find("start"_L1), end = e.find("end"_L1);
        const json::Value kind = e.find("kind"_L1), color = e.find("color"_L1);
        const auto textOrNone = [](const json::Value& v) { return v.isUndefined() || v.isNull() || v.isString(); };
        if (!start.isString() || !end.isString() || !textOrNone(kind) || !textOrNone(color)) return {};
        const QDateTime s = PlenwickWire::date(start.toString());
        const QDateTime t = PlenwickWire::date(end.toString());
        // A segment whose times do not read is left out, leaving no gap.
        if (!s.isValid() || !t.isValid()) continue;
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
    b.date = briefText(r, "date"_L1);
    if (const json::Value g = r.find("generatedAt"_L1); g.isString()) {
        const QDateTime t = PlenwickWire::date(g.toString());
        if (t.isValid()) b.generatedAt = t;
    }
    b.headline = briefText(r, "headline"_L1);
    b.summary = briefText(r, "summary"_L1);
    if (const json::Value stats = r.find("stats"_L1); stats.isObject()) {
        const json::Value m = stats.find("meetingMinutes"_L1), f = stats.find("focusMinutes"_L1),
                          t = stats.find("taskCount"_L1);
        // A count written as 30.0 still counts; 30.5 does not, and then no count does.
        const auto whole = [](const json::Value& v) {
            return v.isNumber() &&
                   (v.isInteger() || (std::trunc(v.toDouble()) == v.toDouble() && std::fabs(v.toDouble()) < 9.0e18));
        };
        const auto count = [](const json::Value& v) { return v.isInteger() ? v.toInteger() : qint64(v.toDouble()); };
        if (whole(m) && whole(f) && whole(t)) b.stats = {count(m), count(f), count(t)};
    }
    b.segments = readSegments(r.find("segments"_L1));
    if (const json::Value notes = r.find("eventNotes"_L1); notes.isObject()) {
        for (const json::Value::Member m : notes.members()) {
            if (!m.value.isString()) {
                b.eventNotes.clear();
                break;
            }
            b.eventNotes.insert(m.key.toString(), m.value.toString());
        }
    }
    return b;
}

void PlenwickBrief::encode(json::ObjectWriter& w) const {
    w.put("date"_L1, date);
    w.put("generatedAt"_L1, generatedAt);
    w.put("headline"_L1, headline);
    w.put("summary"_L1, summary);
    json::Writer& out = w.writer();
    w.key("stats"_L1);
    out.beginObject();
    {
        json::ObjectWriter s(out);
        s.put("meetingMinutes"_L1, stats.meetingMinutes);
        s.put("focusMinutes"_L1, stats.focusMinutes);
        s.put("taskCount"_L1, stats.taskCount);
    }
    out.endObject();
    w.key("segments"_L1);
    out.beginArray();
    for (const Segment& seg : segments) {
        out.beginObject();
        json::ObjectWriter s(out);
        s.put("start"_L1, seg.start);
        s.put("end"_L1, seg.end);
        s.put("kind"_L1, seg.kind);
        s.put("color"_L1, seg.color);
        out.endObject();
    }
    out.endArray();
    w.put("eventNotes"_L1, eventNotes);
}

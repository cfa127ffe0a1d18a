/*
 * Builds triage items, the summary and a thread from JSON objects, one key at a time. Most fields
 * go through the plenwickRead helpers, which give none for a value of another type, and the
 * decoder then fills in a default. Required keys fail instead, and allOrNothing catches that
 * failure one level up: a bad choice costs an item its buttons, while an item without a readable
 * id empties the whole needsYou list.
 */
#include "Models/PlenwickTriage.h"

#include "Support/WireKeys.h"

#include <array>

using namespace Qt::StringLiterals;

// Tries each source's wire text in turn, so the match is exact and "Slack" gives none. The loop
// ends at `other`, which must stay the last enumerator for every source to be found.
std::optional<PlenwickTriageSource> triageSourceFromRaw(QStringView text) {
    for (int i = 0; i <= int(PlenwickTriageSource::other); ++i)
        if (text == rawValue(PlenwickTriageSource(i))) return PlenwickTriageSource(i);
    return std::nullopt;
}

namespace plenwickRead {

std::optional<QString> text(json::ObjectReader& r, QLatin1StringView key) {
    const json::Value v = r.find(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

std::optional<QDateTime> date(json::ObjectReader& r, QLatin1StringView key) {
    const std::optional<QString> s = text(r, key);
    if (!s) return std::nullopt;
    // Text that is no date gives none too, so callers never hold an invalid QDateTime.
    const QDateTime t = PlenwickWire::date(*s);
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<QUrl> url(json::ObjectReader& r, QLatin1StringView key) { return r.tolerant<QUrl>(key); }

bool flag(json::ObjectReader& r, QLatin1StringView key) {
    const json::Value v = r.find(key);
    return v.isBool() && v.toBool();
}

}  // namespace plenwickRead

namespace {

PlenwickTriageSource triageSourceOf(json::ObjectReader& r) {
    const std::optional<QString> s = plenwickRead::text(r, wirekeys::source);
    // An unknown source such as "email" reads as `other`, so the item is kept.
    return s ? triageSourceFromRaw(*s).value_or(PlenwickTriageSource::other) : PlenwickTriageSource::other;
}

}  // namespace

QString PlenwickTriageItem::Choice::id() const {
    // Absent parts add nothing: label "Open" with action id "a1" gives "Opena1". Choices that
    // differ only in kind, url or mode share an id.
    return label + actionId.value_or(QString()) + eventId.value_or(QString());
}

PlenwickTriageItem::Choice PlenwickTriageItem::Choice::decode(json::ObjectReader& r) {
    Choice c;
    c.label = r.required<QString>(wirekeys::label);
    c.actionId = r.optional<QString>(wirekeys::actionId);
    c.kind = r.required<QString>(wirekeys::kind);
    c.eventId = r.optional<QString>("eventId"_L1);
    c.url = r.optional<QUrl>(wirekeys::url);
    c.mode = r.optional<QString>("mode"_L1);
    return c;
}

PlenwickTriageItem PlenwickTriageItem::decode(json::ObjectReader& r) {
    namespace pr = plenwickRead;
    PlenwickTriageItem item;
    item.id = r.required<QString>(wirekeys::id);
    item.source = triageSourceOf(r);
    item.title = pr::text(r, wirekeys::title).value_or(QString());
    item.meta = pr::text(r, wirekeys::meta).value_or(QString());
    item.at = pr::date(r, wirekeys::at);
    item.url = pr::url(r, wirekeys::url);
    item.suggestion = pr::text(r, wirekeys::suggestion);
    item.suggestionTone = pr::text(r, "suggestionTone"_L1);
    item.choices = pr::allOrNothing<Choice>(r, wirekeys::choices);
    // The fallback repeats the member's default in the header; keep the two alike.
    item.verdict = pr::text(r, "verdict"_L1).value_or(u"needs_you"_s);
    item.handledNote = pr::text(r, "handledNote"_L1);
    item.ref = pr::text(r, wirekeys::ref);
    return item;
}

PlenwickTriage PlenwickTriage::decode(json::ObjectReader& r) {
    PlenwickTriage t;
    t.needsYou = plenwickRead::allOrNothing<PlenwickTriageItem>(r, wirekeys::needsYou);
    t.handledCount = r.tolerant<qint64>(wirekeys::handledCount).value_or(0);
    t.scannedCount = r.tolerant<qint64>(wirekeys::scannedCount).value_or(0);
    return t;
}

const PlenwickTriage& PlenwickTriage::empty() {
    // Built on the first call and kept until the program ends, so the reference may be held.
    static const PlenwickTriage none;
    return none;
}

PlenwickTriageThread::Message PlenwickTriageThread::Message::decode(json::ObjectReader& r) {
    namespace pr = plenwickRead;
    // Filled by position, so the order must follow the members' declaration.
    return Message{pr::text(r, wirekeys::author).value_or(QString()), pr::date(r, wirekeys::at),
                   pr::text(r, wirekeys::text).value_or(QString()), pr::flag(r, wirekeys::you)};
}

PlenwickTriageThread PlenwickTriageThread::decode(json::ObjectReader& r) {
    namespace pr = plenwickRead;
    PlenwickTriageThread t;
    // Unlike an item's id, a missing thread id is left empty and does not fail the read.
    t.id = pr::text(r, wirekeys::id).value_or(QString());
    t.source = triageSourceOf(r);
    t.title = pr::text(r, wirekeys::title).value_or(QString());
    t.url = pr::url(r, wirekeys::url);
    t.messages = pr::allOrNothing<Message>(r, wirekeys::messages);
    t.truncated = pr::flag(r, wirekeys::truncated);
    return t;
}

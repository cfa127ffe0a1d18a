/*
 * Builds one chat message from a JSON value in two stages: without an object, an id text and a
 * known role there is no message, and after that an unreadable field only falls back. Action ids
 * are kept all or none, choices and cards one by one.
 */
#include "Models/PlenwickMessage.h"

#include "Support/WireKeys.h"

using namespace Qt::StringLiterals;

std::optional<PlenwickMessage> PlenwickMessage::fromPayload(const json::Value& v, json::Decoder& d) {
    if (!v.isObject()) return std::nullopt;
    const json::Value id = v.find(wirekeys::id), role = v.find(wirekeys::role);
    if (!id.isString() || !role.isString()) return std::nullopt;
    const std::optional<Role> r = json::fromRawValue<Role>(role.toString());
    if (!r) return std::nullopt;

    PlenwickMessage m;
    m.id = id.toString();
    m.role = *r;
    if (const json::Value text = v.find(wirekeys::text); text.isString()) m.text = text.toString();
    if (const json::Value actions = v.find(wirekeys::actions); actions.isArray()) {
        // A list of texts; any other element makes it no list of texts.
        for (const json::Value e : actions.elements()) {
            if (!e.isString()) {
                // ["a", 5, "b"] gives no ids at all, since clearing also drops the "a" already
                // taken.
                m.actionIDs.clear();
                break;
            }
            m.actionIDs.push_back(e.toString());
        }
    }
    if (const json::Value choices = v.find(wirekeys::choices); choices.isArray()) {
        for (const json::Value e : choices.elements()) {
            // The choice decoder reports by throwing, so the try sits inside the loop; around it,
            // the first bad element would end the list.
            try {
                m.choices.push_back(json::Codec<PlenwickChoice>::decode(e, d));
            } catch (const json::DecodeError&) {
                // A choice that does not read drops only itself here.
            }
        }
    }
    if (const json::Value cards = v.find(wirekeys::connect); cards.isArray()) {
        for (const json::Value e : cards.elements()) {
            try {
                m.connect.push_back(json::Codec<PlenwickConnectCard>::decode(e, d));
            } catch (const json::DecodeError&) {
            }
        }
    }
    if (const json::Value isAuto = v.find(wirekeys::isAuto); isAuto.isBool()) m.isAuto = isAuto.toBool();
    const json::Value at = v.find(wirekeys::at);
    const QDateTime when = at.isString() ? PlenwickWire::date(at.toString()) : QDateTime();
    // An invalid QDateTime stands for both a missing and an unreadable time, so one test covers
    // the two.
    m.at = when.isValid() ? when : d.now();
    if (const json::Value meta = v.find(wirekeys::meta); meta.isString()) m.meta = meta.toString();
    return m;
}

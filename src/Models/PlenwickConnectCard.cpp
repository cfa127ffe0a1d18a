/*
 * Reads a connect card strictly on its service and leniently on its reason, and uses the service's
 * wire text as the card's id.
 */
#include "Models/PlenwickConnectCard.h"

#include "Support/WireKeys.h"

using namespace Qt::StringLiterals;

QString PlenwickConnectCard::id() const { return json::rawValue(service); }

PlenwickConnectCard PlenwickConnectCard::decode(json::ObjectReader& r) {
    const QString text = r.required<QString>(wirekeys::service);
    const std::optional<Service> service = json::fromRawValue<Service>(text);
    if (!service) {
        json::Decoder::Scope scope(r.decoder(), wirekeys::service);
        // The dereference of service below relies on fail not returning, as service is empty here.
        r.decoder().fail(json::DecodeError::Kind::DataCorrupted, u"Unknown service "_s + text);
    }
    const json::Value reason = r.find(wirekeys::reason);
    return PlenwickConnectCard{*service, reason.isString() ? std::optional(reason.toString()) : std::nullopt};
}

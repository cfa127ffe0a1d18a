#pragma once

// A chat card asking the user to connect a calendar account or a work tool.

#include "Models/JsonCodec.h"

#include <QString>

#include <array>
#include <optional>

struct PlenwickConnectCard {
    enum class Service { google, outlook, slack, linear, github };

    Service service = Service::google;
    std::optional<QString> reason;

    // The service's wire text: cards are told apart by service alone.
    QString id() const;
    bool operator==(const PlenwickConnectCard&) const = default;
    // Fails unless "service" is one of the five texts; a bad "reason" gives none.
    static PlenwickConnectCard decode(json::ObjectReader& r);
};

constexpr auto jsonRawValues(PlenwickConnectCard::Service) {
    using S = PlenwickConnectCard::Service;
    return std::array{json::Raw<S>{S::google, "google"}, json::Raw<S>{S::outlook, "outlook"},
                      json::Raw<S>{S::slack, "slack"}, json::Raw<S>{S::linear, "linear"},
                      json::Raw<S>{S::github, "github"}};
}

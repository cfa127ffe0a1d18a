#pragma once

// An account or workspace whose grant has lapsed: the user must connect it again.

#include "Models/JsonCodec.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstddef>

struct ReauthNeed {
    enum class Service { google, microsoft, linear, slack, github, fireflies };
    friend constexpr auto jsonRawValues(Service) {
        return std::array{
            json::Raw<Service>{Service::google, "google"}, json::Raw<Service>{Service::microsoft, "microsoft"},
            json::Raw<Service>{Service::linear, "linear"}, json::Raw<Service>{Service::slack, "slack"},
            json::Raw<Service>{Service::github, "github"}, json::Raw<Service>{Service::fireflies, "fireflies"}};
    }

    // Identity of what needs reconnecting (also the reauth notice's reauthID).
    QString id;
    Service service = Service::google;
    QString title;
    QString detail;

    bool operator==(const ReauthNeed&) const = default;
};

inline size_t qHash(ReauthNeed::Service service, size_t seed = 0) { return qHash(int(service), seed); }
size_t qHash(const ReauthNeed& need, size_t seed = 0);

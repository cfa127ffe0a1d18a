#pragma once

// The kind of a video-meeting link. Never stored.

#include "Models/LinkText.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

enum class MeetingProvider {
    googleMeet,
    zoom,
    teams,
    webex,
    // A link whose host belongs to none of the four services.
    other,
    // No link, or a link without a host.
    none,
};

// Classifies a meeting link by its host: a service's when the host is one of
// the service's domains or a subdomain of one ("acme.zoom.us"), never because
// the name appears elsewhere in the host ("zoom.us.example.com") or in the
// rest of the link. Never fails.
MeetingProvider meetingProviderForURL(const std::optional<QUrl>& url);
MeetingProvider meetingProviderForURL(const std::optional<LinkText>& link);

// The service's short name on a join button: "Meet", "Zoom", "Teams" or
// "Webex"; nothing for another host or no link.
std::optional<QString> meetingServiceName(MeetingProvider provider);

// True when `host` is `domain` or a subdomain of it, ignoring letter case and a
// trailing dot of the host.
bool hostIsWithin(QStringView host, QStringView domain);

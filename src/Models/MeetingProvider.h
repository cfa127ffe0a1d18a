#pragma once

// The kind of a video-meeting link. Never stored.

#include <QUrl>

#include <optional>

enum class MeetingProvider {
    googleMeet,
    zoom,
    teams,
    webex,
    // A link whose host names none of the four services.
    other,
    // No link, or a link without a host.
    none,
};

// Classifies a meeting link by its lower-cased host; never fails.
MeetingProvider meetingProviderForURL(const std::optional<QUrl>& url);

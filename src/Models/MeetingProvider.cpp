#include "Models/MeetingProvider.h"

using namespace Qt::StringLiterals;

MeetingProvider meetingProviderForURL(const std::optional<QUrl>& url) {
    if (!url) return MeetingProvider::none;
    const QString host = url->host().toLower();
    if (host.isEmpty()) return MeetingProvider::none;
    // First match wins, in this order.
    if (host.contains("meet.google"_L1)) return MeetingProvider::googleMeet;
    if (host.contains("zoom"_L1)) return MeetingProvider::zoom;
    if (host.contains("teams.microsoft"_L1) || host.contains("teams.live"_L1)) return MeetingProvider::teams;
    if (host.contains("webex"_L1)) return MeetingProvider::webex;
    return MeetingProvider::other;
}

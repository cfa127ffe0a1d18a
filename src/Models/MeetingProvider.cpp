/*
 * Sorts meeting links by service, comparing the host with a fixed table of domains, and gives each
 * service its short name.
 */
#include "Models/MeetingProvider.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct ServiceDomain {
    MeetingProvider provider;
    QStringView domain;
};

// In the order they are tried; the first match wins.
constexpr std::array kDomains{
    ServiceDomain{MeetingProvider::googleMeet, u"meet.google.com"},
    ServiceDomain{MeetingProvider::zoom, u"zoom.us"},
    ServiceDomain{MeetingProvider::zoom, u"zoom.com"},
    ServiceDomain{MeetingProvider::teams, u"teams.microsoft.com"},
    ServiceDomain{MeetingProvider::teams, u"teams.live.com"},
    ServiceDomain{MeetingProvider::webex, u"webex.com"},
};

}  // namespace

// The size check comes first so that the index computed at the end cannot go below zero.
bool hostIsWithin(QStringView host, QStringView domain) {
    if (host.endsWith(u'.')) host.chop(1);
    if (domain.isEmpty() || host.size() < domain.size()) return false;
    if (!host.endsWith(domain, Qt::CaseInsensitive)) return false;
    // The character before the suffix must be a dot. In "acme.zoom.us" index 12 - 7 - 1 = 4 is
    // one, so it matches; in "notzoom.us" index 2 is a "t", so it does not.
    return host.size() == domain.size() || host.at(host.size() - domain.size() - 1) == u'.';
}

MeetingProvider meetingProviderForURL(const std::optional<LinkText>& link) {
    // Parses the stored text again, then hands over to the QUrl overload so both share one set of
    // rules.
    return meetingProviderForURL(link ? std::optional(link->url()) : std::nullopt);
}

MeetingProvider meetingProviderForURL(const std::optional<QUrl>& url) {
    if (!url) return MeetingProvider::none;
    const QString host = url->host();
    if (host.isEmpty()) return MeetingProvider::none;
    for (const ServiceDomain& d : kDomains)
        if (hostIsWithin(host, d.domain)) return d.provider;
    return MeetingProvider::other;
}

std::optional<QString> meetingServiceName(MeetingProvider provider) {
    switch (provider) {
    case MeetingProvider::googleMeet: return u"Meet"_s;
    case MeetingProvider::zoom: return u"Zoom"_s;
    case MeetingProvider::teams: return u"Teams"_s;
    case MeetingProvider::webex: return u"Webex"_s;
    case MeetingProvider::other:
    case MeetingProvider::none: break;
    }
    return std::nullopt;
}

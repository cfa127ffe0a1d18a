#include "Support/ProviderRoots.h"

#include "Support/AppInfo.h"
#include "Support/ServerAddress.h"

using namespace Qt::StringLiterals;

namespace ProviderRoots {

namespace {

struct Entry {
    const char* infoKey;
    const char* published;
    const char* standIn;
};

// There is no default case, so a compiler can warn when a Service value lacks its entry; the
// return after the switch serves values outside the enumeration.
Entry entry(Service service) {
    switch (service) {
    case Service::googleCalendar:
        return {AppInfo::kGoogleCalendarAPIBaseURL, "https://www.googleapis.com/calendar/v3/",
                "/_sim/google/calendar/v3/"};
    case Service::googlePeople:
        return {AppInfo::kGooglePeopleAPIBaseURL, "https://people.googleapis.com/v1/", "/_sim/google/people/v1/"};
    case Service::graph: return {AppInfo::kGraphAPIBaseURL, "https://graph.microsoft.com/v1.0", "/_sim/graph/v1.0"};
    case Service::slack: return {AppInfo::kSlackAPIBaseURL, "https://slack.com/api/", "/_sim/slack/api/"};
    case Service::github: return {AppInfo::kGitHubAPIBaseURL, "https://api.github.com", "/_sim/github"};
    case Service::githubWeb: return {AppInfo::kGitHubWebURL, "https://github.com", "/_sim/github-web"};
    case Service::linear: return {AppInfo::kLinearAPIURL, "https://api.linear.app/graphql", "/_sim/linear/graphql"};
    }
    return {"", "", ""};
}

}  // namespace

QUrl publishedRoot(Service service) { return QUrl(QString::fromLatin1(entry(service).published), QUrl::StrictMode); }

QString standInPath(Service service) { return QString::fromLatin1(entry(service).standIn); }

QUrl root(Service service, const QUrl& server) {
    if (const std::optional<QString> configured = AppInfo::value(entry(service).infoKey)) {
        const QUrl url(configured->trimmed(), QUrl::StrictMode);
        // A configured value that does not parse or has no host is passed over, as if none were
        // set.
        if (url.isValid() && !url.host().isEmpty()) return url;
    }
    if (ServerAddress::isLocal(server)) return ServerAddress::join(server, standInPath(service));
    return publishedRoot(service);
}

QUrl root(Service service) { return root(service, ServerAddress::configuredBaseURL()); }

QUrl join(const QUrl& root, const QByteArray& encodedPath) {
    // A root ending in "/v1/" and one ending in "/v1" both give "/v1/me" for the path "me".
    QByteArray text = root.toEncoded(QUrl::FullyEncoded);
    while (text.endsWith('/')) text.chop(1);
    if (!encodedPath.startsWith('/')) text += '/';
    text += encodedPath;
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

}  // namespace ProviderRoots

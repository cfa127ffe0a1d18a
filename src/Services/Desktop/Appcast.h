#pragma once

#include "Support/ServiceError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

// The update feed ("appcast") is an RSS 2.0 document; each <item> of its
// channel describes one release:
//
//   <rss version="2.0" xmlns:up="https://plenwick.app/xmlns/appcast">
//     <channel>
//       <item>
//         <title>Plenwick 1.4</title>
//         <up:version>212</up:version>                        build number, compared
//         <up:shortVersionString>1.4</up:shortVersionString>  shown to the user
//         <link>https://plenwick.app/releases/1.4</link>      the release's page
//         <up:releaseNotesLink>https://…</up:releaseNotesLink>
//         <enclosure url="…" up:version="212" up:shortVersionString="1.4"/>
//       </item>
//     </channel>
//   </rss>
//
// Child elements are matched by local name in any namespace, so the usual
// appcast dialects read alike; `version` and `shortVersionString` may also
// come as attributes of <enclosure>. The page opened for a release is its
// <link>, else its release-notes link, and only when that is http or https.
// Nothing else of an item is used: the program never downloads or runs what a
// feed offers.
struct AppcastItem {
    QString title;
    QString version;
    QString shortVersionString;
    QUrl page;

    // What the user is shown: the short version, else the build number.
    QString displayVersion() const { return shortVersionString.isEmpty() ? version : shortVersionString; }
    bool operator==(const AppcastItem&) const = default;
};

// Why an update check failed, with the text the updates page shows.
class UpdaterError : public ServiceError {
public:
    // refused: this side would not take the answer (a redirect to another
    // server, an answer larger than any feed); the message says why.
    enum class Kind { network, http, unreadable, refused };

    UpdaterError(Kind kind, QString message);
    static UpdaterError network();
    static UpdaterError http(int status);
    static UpdaterError unreadable();

    Kind kind() const { return m_kind; }
    QString message() const override { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

namespace Appcast {

// The releases of a feed, in feed order; items with neither version are left
// out. Throws UpdaterError::unreadable for anything that is not an RSS document.
QList<AppcastItem> parse(const QByteArray& xml);

// Orders two version texts: runs of digits compare as numbers and runs of
// letters as text, ignoring case; other characters only separate. Missing
// parts count as zero ("1.2" equals "1.2.0"), and a release is newer than its
// pre-releases ("1.2" is newer than "1.2b3"). Negative, zero or positive.
int compareVersions(const QString& a, const QString& b);

// The newest item newer than the running build. Builds are compared when
// both sides have one; otherwise the short versions are.
std::optional<AppcastItem> newestNewerThan(const QList<AppcastItem>& items, const QString& currentBuild,
                                           const QString& currentShortVersion);

}  // namespace Appcast

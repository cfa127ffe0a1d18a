#include "Support/SafeLinks.h"

#include <QDesktopServices>

namespace SafeLinks {

bool isWebLink(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

bool openExternalLink(const QUrl& url) {
    if (!isWebLink(url)) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace SafeLinks

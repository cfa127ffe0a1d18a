/*
 * Pairs each check of a URL with an opener that runs it first, so QDesktopServices is reached only
 * by web pages and plain mail links.
 */
#include "Support/SafeLinks.h"

#include <QDesktopServices>
#include <QUrlQuery>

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

bool isMailLink(const QUrl& url) {
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("mailto")) return false;
    if (!url.host().isEmpty() || url.path().isEmpty()) return false;
    // One bad entry refuses the whole link; the empty piece a trailing comma leaves has no "@"
    // either.
    const QStringList addresses = url.path().split(QLatin1Char(','));
    for (const QString& address : addresses)
        if (!address.contains(QLatin1Char('@'))) return false;
    // Headers such as "attach" could hand a local file to the mail application.
    const QUrlQuery query(url);
    // Names are compared case-sensitively, so "Subject" or "cc" refuses the link, while a link
    // without a query passes.
    for (const auto& item : query.queryItems())
        if (item.first != QLatin1String("subject") && item.first != QLatin1String("body")) return false;
    return true;
}

bool openMailLink(const QUrl& url) {
    if (!isMailLink(url)) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace SafeLinks

/*
 * Derives the addresses a sign-in round needs and opens the consent page.
 */
#include "Services/SignIn/SignInSetup.h"

#include "Support/DebugLog.h"
#include "Support/SafeLinks.h"

using namespace Qt::StringLiterals;

namespace signin {

QString withPort(const QString& uri, std::optional<quint16> port) {
    if (!port) return uri;
    QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid()) return uri;
    url.setPort(*port);
    return url.toString(QUrl::FullyEncoded);
}

QString callbackPath(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    return url.path().isEmpty() ? u"/"_s : url.path();
}

QUrl consentURL(const QString& authorizeUrl) {
    const QUrl url(authorizeUrl, QUrl::StrictMode);
    return SafeLinks::isWebLink(url) ? url : QUrl();
}

void openConsent(const SystemBrowser::Opener& opener, const QUrl& url, const QString& logPrefix) {
    const bool opened = opener ? SystemBrowser::openWith(opener, url) : SystemBrowser::open(url);
    // A browser that does not open is only logged: nothing is thrown, so awaitRedirect() goes on
    // to its wait.
    if (!opened) DebugLog::log(logPrefix + u"the browser could not be opened"_s);
}

}  // namespace signin

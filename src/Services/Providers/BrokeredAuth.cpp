/*
 * Turns the failures of a brokered sign-in into errors that carry the text shown to the user, and
 * supplies the parts of a loopback round that providers share. A refused token arrives from
 * BrokeredTokens through refused(), and a busy port or a bad consent URL through the callbacks in
 * route(). Both end in the provider's fail(), which throws that provider's own error type.
 */
#include "Services/Providers/BrokeredAuth.h"

#include "Support/AppInfo.h"

#include <QUrl>

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

BrokeredAuthFailure::BrokeredAuthFailure(QStringView provider, QStringView thing, Kind kind, QString detail)
    : SignInError(kind, std::move(detail)), m_provider(provider.toString()), m_thing(thing.toString()) {
    // Called in the body because message() reads m_provider and m_thing, which are not yet
    // constructed while the base constructor runs.
    setWhatFromMessage();
}

// m_detail changes meaning with the kind: a port number, the server's text or a connection id; the
// cancelled text leaves it out.
QString BrokeredAuthFailure::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail + u" is busy, so the "_s + m_provider +
               u" callback can't be received. Close whatever is using it and try again."_s;
    case Kind::tokenExchangeFailed: return m_provider + u" authorisation failed: "_s + m_detail;
    case Kind::notConnected:
        return u"The Plenwick server holds no "_s + m_provider + u" connection for "_s + m_detail +
               u". Reconnect the "_s + m_thing + u'.';
    case Kind::reauthRequired:
        return m_provider + u" sign-in for "_s + m_detail + u" has expired and couldn't be renewed. Reconnect the "_s +
               m_thing + u'.';
    case Kind::cancelled: return m_provider + u" authorisation was cancelled."_s;
    }
    return {};
}

// ---- the object --------------------------------------------------------------------

BrokeredAuth::BrokeredAuth(ProviderKind kind, SignInSetup setup)
    : BrokeredTokens(kind, std::move(setup), reuseMargin) {}

QString BrokeredAuth::configuredRedirectURI(const char* infoKey, const QString& fallback) {
    // An empty override counts as none.
    if (const std::optional<QString> configured = AppInfo::value(infoKey);
        configured && !configured->trimmed().isEmpty())
        return *configured;
    return fallback;
}

quint16 BrokeredAuth::redirectPortOf(const QString& redirectURI, quint16 fallback) {
    const QUrl url(redirectURI, QUrl::StrictMode);
    const int port = url.isValid() ? url.port() : -1;
    // QUrl gives -1 when no port is written, so such an address takes the fallback, as do an
    // invalid address and port 0.
    return port > 0 && port <= 65535 ? quint16(port) : fallback;
}

LoopbackSignIn::Route BrokeredAuth::route(CallbackPage::Service service, QString redirectURI, quint16 port,
                                          QString logPrefix) const {
    // Both callbacks capture this, so the object must outlive the round that holds the route.
    return LoopbackSignIn::Route{
        .kind = providerKind(),
        .service = service,
        .redirectURI = std::move(redirectURI),
        .port = port,
        .logPrefix = std::move(logPrefix),
        .portInUse = [this](quint16 taken) { fail(Kind::portInUse, QString::number(taken)); },
        .unusableConsent =
            [this] { fail(Kind::tokenExchangeFailed, u"the server returned an unusable authorisation URL"_s); },
    };
}

void BrokeredAuth::refused(Refusal why, const QString& key) const {
    // fail() never returns, so the next line is reached only for reauthRequired.
    if (why == Refusal::notConnected) fail(Kind::notConnected, key);
    fail(Kind::reauthRequired, key);
}

#include "Services/Providers/BrokeredAuth.h"

#include "Support/AppInfo.h"

#include <QUrl>

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

BrokeredAuthFailure::BrokeredAuthFailure(QStringView provider, QStringView thing, Kind kind, QString detail)
    : m_kind(kind), m_detail(std::move(detail)), m_provider(provider.toString()), m_thing(thing.toString()) {
    setWhatFromMessage();
}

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
    : m_signIn(std::move(setup)), m_tokens(m_signIn.clock(), reuseMargin), m_kind(kind) {}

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
    return port > 0 && port <= 65535 ? quint16(port) : fallback;
}

LoopbackSignIn::Route BrokeredAuth::route(CallbackPage::Service service, QString redirectURI, quint16 port,
                                          QString logPrefix) const {
    return LoopbackSignIn::Route{
        .kind = m_kind,
        .service = service,
        .redirectURI = std::move(redirectURI),
        .port = port,
        .logPrefix = std::move(logPrefix),
        .portInUse = [this](quint16 taken) { fail(Kind::portInUse, QString::number(taken)); },
        .unusableConsent =
            [this] { fail(Kind::tokenExchangeFailed, u"the server returned an unusable authorisation URL"_s); },
    };
}

QCoro::Task<> BrokeredAuth::forget(QString connectionID) {
    m_tokens.forget(connectionID);
    co_await m_signIn.providers().forget(m_kind, connectionID);
}

QCoro::Task<> BrokeredAuth::beforeToken(QString) { co_return; }

QCoro::Task<QString> BrokeredAuth::accessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), false);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<QString> BrokeredAuth::refreshedAccessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), true);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<ProviderToken> BrokeredAuth::brokeredToken(QString id, bool force) {
    auto before = beforeToken(id);
    co_await std::move(before);
    async::TokenCache<ProviderToken>::Fetch fetch = [this, id, force] { return fetchToken(id, force); };
    auto task = m_tokens.get(id, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<ProviderToken> BrokeredAuth::fetchToken(QString id, bool force) {
    try {
        co_return co_await m_signIn.providers().accessToken(m_kind, id, force);
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::reauthRequired) fail(Kind::reauthRequired, id);
        if (e.kind() == ProviderClientError::Kind::notFound) fail(Kind::notConnected, id);
        throw;
    }
}

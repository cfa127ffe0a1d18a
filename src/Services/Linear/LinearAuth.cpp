#include "Services/Linear/LinearAuth.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Providers/LegacyHandOver.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

namespace {

// A leftover credential of an earlier version.
struct LegacyLinearTokens {
    std::optional<QString> refreshToken;
    std::optional<QString> scope;
    static LegacyLinearTokens decode(json::ObjectReader& r) {
        return {r.optional<QString>("refreshToken"_L1), r.optional<QString>("scope"_L1)};
    }
};

}  // namespace

// ---- errors ------------------------------------------------------------------------

LinearAuthError::LinearAuthError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {
    setWhatFromMessage();
}

LinearAuthError LinearAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
LinearAuthError LinearAuthError::tokenExchangeFailed(const QString& m) { return {Kind::tokenExchangeFailed, m}; }
LinearAuthError LinearAuthError::notConnected(const QString& id) { return {Kind::notConnected, id}; }
LinearAuthError LinearAuthError::reauthRequired(const QString& id) { return {Kind::reauthRequired, id}; }
LinearAuthError LinearAuthError::of(Kind kind) { return {kind, {}}; }

QString LinearAuthError::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail +
               u" is busy, so the Linear callback can't be received. Close whatever is using it and try again."_s;
    case Kind::tokenExchangeFailed: return u"Linear authorisation failed: "_s + m_detail;
    case Kind::notConnected:
        return u"The Plenwick server holds no Linear connection for "_s + m_detail + u". Reconnect the workspace."_s;
    case Kind::reauthRequired:
        return u"Linear sign-in for "_s + m_detail +
               u" has expired and couldn't be renewed. Reconnect the workspace."_s;
    case Kind::cancelled: return u"Linear authorisation was cancelled."_s;
    }
    return {};
}

// ---- the object --------------------------------------------------------------------

LinearAuth& LinearAuth::shared() {
    static LinearAuth auth;
    return auth;
}

LinearAuth::LinearAuth(SignInSetup setup) : m_signIn(std::move(setup)), m_tokens(m_signIn.clock(), reuseMargin) {}

QString LinearAuth::redirectURI() {
    // An empty override counts as none.
    if (const std::optional<QString> configured = AppInfo::value(AppInfo::kLinearRedirectURI);
        configured && !configured->trimmed().isEmpty())
        return *configured;
    return u"http://localhost:8412/oauth/linear"_s;
}

quint16 LinearAuth::redirectPort() {
    const QUrl url(redirectURI(), QUrl::StrictMode);
    const int port = url.isValid() ? url.port() : -1;
    return port > 0 && port <= 65535 ? quint16(port) : defaultPort;
}

QString LinearAuth::legacyAccount(const QString& id) const {
    return m_signIn.setup().keychainPrefix + u"linear.tokens."_s + id;
}

LinearConnection LinearAuth::connection(const ProviderConnection& c, const QDateTime& now) {
    if (!c.profile || !c.profile->viewerId || !c.profile->organizationId)
        throw LinearAuthError::tokenExchangeFailed(u"the server returned a connection with no Linear identity"_s);
    const ProviderProfile& p = *c.profile;
    LinearConnection record;
    record.id = c.externalId;
    record.viewerId = *p.viewerId;
    record.viewerName = p.viewerName.value_or(QString());
    record.viewerEmail = p.viewerEmail.value_or(QString());
    record.organizationId = *p.organizationId;
    record.organizationName = p.organizationName.value_or(QString());
    record.organizationURLKey = p.organizationURLKey.value_or(QString());
    record.isEnabled = true;
    record.addedAt = now;
    record.usesOAuth = true;
    record.teamFilter = LinearSelection::all();
    record.teamNames = {};
    record.onlyAssignedToMe = true;
    record.stateFilter = LinearSelection::all();
    record.onComplete = LinearCompleteAction::nothing;
    record.lastSync = std::nullopt;
    record.lastErrorText = std::nullopt;
    record.needsReauth = false;
    return record;
}

QCoro::Task<LinearAuth::ConnectResult> LinearAuth::connect(async::CancelToken cancel) {
    LoopbackSignIn::Route route{
        .kind = ProviderKind::linear,
        .service = CallbackPage::Service::linear,
        .redirectURI = redirectURI(),
        .port = redirectPort(),
        .logPrefix = u"linear: "_s,
        .portInUse = [](quint16 port) { throw LinearAuthError::portInUse(port); },
        .unusableConsent =
            [] { throw LinearAuthError::tokenExchangeFailed(u"the server returned an unusable authorisation URL"_s); },
    };
    LoopbackSignIn::Accept<LinearConnection> accepting = [this](ProviderConnectResult answer) {
        return accept(std::move(answer));
    };
    auto flow = m_signIn.run(std::move(route), std::move(accepting), std::move(cancel));
    const LinearConnection record = co_await std::move(flow);
    co_return ConnectResult{record};
}

QCoro::Task<LinearConnection> LinearAuth::accept(ProviderConnectResult answer) {
    const LinearConnection record = connection(answer.connection, m_signIn.clock().now());
    m_tokens.put(record.id, answer.token);
    m_adopted.insert(record.id);
    Keychain::deleteItem(legacyAccount(record.id));
    DebugLog::log(u"linear: connected "_s + record.id + u" through the broker"_s);
    co_return record;
}

QCoro::Task<> LinearAuth::disconnect(QString connectionID) {
    m_tokens.forget(connectionID);
    m_adopted.insert(connectionID);
    Keychain::deleteItem(legacyAccount(connectionID));
    co_await m_signIn.providers().forget(ProviderKind::linear, connectionID);
}

QCoro::Task<QString> LinearAuth::accessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), false);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<QString> LinearAuth::refreshedAccessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), true);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<ProviderToken> LinearAuth::brokeredToken(QString id, bool force) {
    co_await adoptLegacyCredentialsIfNeeded(id);
    async::TokenCache<ProviderToken>::Fetch fetch = [this, id, force] { return fetchToken(id, force); };
    auto task = m_tokens.get(id, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<ProviderToken> LinearAuth::fetchToken(QString id, bool force) {
    try {
        co_return co_await m_signIn.providers().accessToken(ProviderKind::linear, id, force);
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::reauthRequired) throw LinearAuthError::reauthRequired(id);
        if (e.kind() == ProviderClientError::Kind::notFound) throw LinearAuthError::notConnected(id);
        throw;
    }
}

QCoro::Task<> LinearAuth::adoptLegacyCredentialsIfNeeded(QString id) {
    if (m_adopted.contains(id)) co_return;
    const std::optional<LegacyLinearTokens> legacy = Keychain::getCodable<LegacyLinearTokens>(legacyAccount(id));
    if (!legacy) {
        m_adopted.insert(id);
        co_return;
    }
    if (!legacy->refreshToken || legacy->refreshToken->isEmpty()) {
        m_adopted.insert(id);
        Keychain::deleteItem(legacyAccount(id));
        throw LinearAuthError::reauthRequired(id);
    }
    LegacyHandOver handOver{
        .kind = ProviderKind::linear,
        .logName = u"linear"_s,
        .who = id,
        .refreshToken = *legacy->refreshToken,
        .scope = legacy->scope,
        .keep =
            [this, id](const ProviderConnectResult& adopted) {
                m_tokens.put(adopted.connection.externalId, adopted.token);
                m_adopted.insert(id);
                Keychain::deleteItem(legacyAccount(id));
            },
        .forget =
            [this, id] {
                m_adopted.insert(id);
                Keychain::deleteItem(legacyAccount(id));
            },
        .deadError = [id] { return std::make_exception_ptr(LinearAuthError::reauthRequired(id)); },
    };
    auto task = handOverLegacyToken(m_signIn.providers(), std::move(handOver));
    co_await std::move(task);
}

#include "Services/GitHub/GitHubAuth.h"

#include "Support/AppInfo.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

GitHubAuthError::GitHubAuthError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {
    setWhatFromMessage();
}

GitHubAuthError GitHubAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
GitHubAuthError GitHubAuthError::tokenExchangeFailed(const QString& m) { return {Kind::tokenExchangeFailed, m}; }
GitHubAuthError GitHubAuthError::notConnected(const QString& id) { return {Kind::notConnected, id}; }
GitHubAuthError GitHubAuthError::reauthRequired(const QString& id) { return {Kind::reauthRequired, id}; }
GitHubAuthError GitHubAuthError::of(Kind kind) { return {kind, {}}; }

QString GitHubAuthError::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail +
               u" is busy, so the GitHub callback can't be received. Close whatever is using it and try again."_s;
    case Kind::tokenExchangeFailed: return u"GitHub authorisation failed: "_s + m_detail;
    case Kind::notConnected:
        return u"The Plenwick server holds no GitHub connection for "_s + m_detail + u". Reconnect the account."_s;
    case Kind::reauthRequired:
        return u"GitHub sign-in for "_s + m_detail + u" has expired and couldn't be renewed. Reconnect the account."_s;
    case Kind::cancelled: return u"GitHub authorisation was cancelled."_s;
    }
    return {};
}

// ---- the object --------------------------------------------------------------------

GitHubAuth& GitHubAuth::shared() {
    static GitHubAuth auth;
    return auth;
}

GitHubAuth::GitHubAuth(SignInSetup setup) : m_signIn(std::move(setup)), m_tokens(m_signIn.clock(), reuseMargin) {}

QString GitHubAuth::redirectURI() {
    if (const std::optional<QString> configured = AppInfo::value(AppInfo::kGitHubRedirectURI);
        configured && !configured->trimmed().isEmpty())
        return *configured;
    return u"http://localhost:8414/oauth/github"_s;
}

quint16 GitHubAuth::redirectPort() {
    const QUrl url(redirectURI(), QUrl::StrictMode);
    const int port = url.isValid() ? url.port() : -1;
    return port > 0 && port <= 65535 ? quint16(port) : defaultPort;
}

GitHubConnection GitHubAuth::connection(const ProviderConnection& c, const QDateTime& now) {
    if (!c.profile || !c.profile->login || c.profile->login->isEmpty())
        throw GitHubAuthError::tokenExchangeFailed(u"the server returned a connection with no GitHub identity"_s);
    const ProviderProfile& p = *c.profile;
    GitHubConnection record;
    record.id = c.externalId;
    record.login = *p.login;
    record.name = p.name.value_or(QString());
    record.email = p.email.value_or(QString());
    if (p.avatarUrl) {
        const QUrl avatar(*p.avatarUrl, QUrl::StrictMode);
        if (avatar.isValid() && !avatar.isEmpty()) record.avatarURL = avatar;
    }
    record.isEnabled = true;
    record.addedAt = now;
    record.lastSync = std::nullopt;
    record.lastErrorText = std::nullopt;
    record.needsReauth = false;
    record.includeAssigned = true;
    record.includeReviewRequests = true;
    record.includeAuthored = false;
    record.includeMentions = false;
    record.subscribedRepos = {};
    return record;
}

QCoro::Task<GitHubAuth::ConnectResult> GitHubAuth::connect(async::CancelToken cancel) {
    LoopbackSignIn::Route route{
        .kind = ProviderKind::github,
        .service = CallbackPage::Service::github,
        .redirectURI = redirectURI(),
        .port = redirectPort(),
        .logPrefix = u"github: "_s,
        .portInUse = [](quint16 port) { throw GitHubAuthError::portInUse(port); },
        .unusableConsent =
            [] { throw GitHubAuthError::tokenExchangeFailed(u"the server returned an unusable authorisation URL"_s); },
    };
    LoopbackSignIn::Accept<GitHubConnection> accepting = [this](ProviderConnectResult answer) {
        return accept(std::move(answer));
    };
    auto flow = m_signIn.run(std::move(route), std::move(accepting), std::move(cancel));
    const GitHubConnection record = co_await std::move(flow);
    co_return ConnectResult{record};
}

QCoro::Task<GitHubConnection> GitHubAuth::accept(ProviderConnectResult answer) {
    const GitHubConnection record = connection(answer.connection, m_signIn.clock().now());
    m_tokens.put(record.id, answer.token);
    DebugLog::log(u"github: connected "_s + record.login + u" through the broker"_s);
    co_return record;
}

QCoro::Task<> GitHubAuth::disconnect(QString connectionID) {
    m_tokens.forget(connectionID);
    co_await m_signIn.providers().forget(ProviderKind::github, connectionID);
}

QCoro::Task<QString> GitHubAuth::accessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), false);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<QString> GitHubAuth::refreshedAccessToken(QString connectionID) {
    auto task = brokeredToken(std::move(connectionID), true);
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

QCoro::Task<ProviderToken> GitHubAuth::brokeredToken(QString id, bool force) {
    async::TokenCache<ProviderToken>::Fetch fetch = [this, id, force] { return fetchToken(id, force); };
    auto task = m_tokens.get(id, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<ProviderToken> GitHubAuth::fetchToken(QString id, bool force) {
    try {
        co_return co_await m_signIn.providers().accessToken(ProviderKind::github, id, force);
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::reauthRequired) throw GitHubAuthError::reauthRequired(id);
        if (e.kind() == ProviderClientError::Kind::notFound) throw GitHubAuthError::notConnected(id);
        throw;
    }
}

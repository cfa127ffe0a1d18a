/*
 * Connects GitHub accounts through the broker server: a loopback listener catches the browser's
 * redirect, the server exchanges the code for a connection and a token, and the token goes into a
 * cache keyed by the connection id. Later token requests go through that cache, with fetchToken()
 * as the step that asks the server and turns two of its errors into GitHubAuthError. The listener
 * has to be bound and told the expected state before the browser opens. The user-facing error
 * texts are built here too.
 */
#include "Services/GitHubAuth.h"

#include "Services/GoogleAuthError.h"
#include "Services/LoopbackServer.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

GitHubAuthError::GitHubAuthError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {
    // The text depends on m_kind and m_detail, so this runs once both are set.
    setWhatFromMessage();
}

// The port is kept as decimal text, so 8414 becomes "8414" and message() can insert it as it
// stands.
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
    // Built on the first call and destroyed at process exit.
    static GitHubAuth auth;
    return auth;
}

// The later initialisers read m_setup, and m_tokens reads m_clock. Members are initialised in the
// order of their declaration, so the class must keep declaring them in this order.
GitHubAuth::GitHubAuth(SignInSetup setup)
    : m_setup(std::move(setup)),
      m_providers(m_setup.providers ? *m_setup.providers : ProviderClient::shared()),
      m_clock(m_setup.clock ? *m_setup.clock : async::Clock::system()),
      m_tokens(m_clock, reuseMargin) {
    // Client and token cache then share one clock, so a clock passed in the setup governs both.
    m_providers.clock = &m_clock;
}

// A configured address counts only if something is left after trimming; a value of three blanks
// falls through to the built-in address.
QString GitHubAuth::redirectURI() {
    if (const std::optional<QString> configured = AppInfo::value(AppInfo::kGitHubRedirectURI);
        configured && !configured->trimmed().isEmpty())
        return *configured;
    return u"http://localhost:8414/oauth/github"_s;
}

// QUrl::port() gives -1 when the address names no port, and defaultPort is used then. The built-in
// address yields 8414. The upper bound keeps the cast to quint16 from wrapping.
quint16 GitHubAuth::redirectPort() {
    const QUrl url(redirectURI(), QUrl::StrictMode);
    const int port = url.isValid() ? url.port() : -1;
    return port > 0 && port <= 65535 ? quint16(port) : defaultPort;
}

// A connection without a login is refused, and connect() relies on that throw to know that the
// server's new connection has to be removed. Missing name and email become empty strings, and an
// avatar address that does not parse is dropped.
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
    const quint16 port = m_setup.port.value_or(redirectPort());
    std::shared_ptr<LoopbackServer> listener;
    try {
        // Bound before the server is asked for anything, so a failure here leaves nothing to undo
        // there.
        listener = LoopbackServer::create(port, m_clock);
    } catch (...) {
        throw GitHubAuthError::portInUse(port);
    }
    // The listener's path is taken from the same address that is sent to the server, so the two
    // cannot drift apart.
    const QString uri = signin::withPort(redirectURI(), m_setup.port);
    listener->setCallbackPath(signin::callbackPath(uri));

    ProviderStart start;
    try {
        start = co_await m_providers.start(ProviderKind::github, uri, std::nullopt);
    } catch (...) {
        listener->stop();
        throw;
    }
    // Has to happen before the browser opens, because the redirect may arrive at any moment after
    // that.
    listener->expectState(start.state);
    const QUrl consent = signin::consentURL(start.authorizeUrl);
    if (!consent.isValid()) {
        listener->stop();
        throw GitHubAuthError::tokenExchangeFailed(u"the server returned an unusable authorisation URL"_s);
    }
    signin::openConsent(m_setup.openBrowser, consent, u"github: "_s);

    listener->setService(CallbackPage::Service::github);
    QString code;
    try {
        code = co_await listener->waitForCode(start.state, signin::redirectWait, cancel);
    } catch (...) {
        listener->stop();
        throw;
    }

    // C++ does not allow co_await inside a catch handler, and the clean-up may have to await
    // forget(). The exception is therefore stored here and rethrown after the clean-up.
    ProviderConnectResult answer;
    GitHubConnection record;
    std::exception_ptr failure;
    bool identityFailed = false;
    try {
        answer = co_await m_providers.connect(ProviderKind::github, code, start.state);
        try {
            record = connection(answer.connection, m_clock.now());
        } catch (...) {
            // Tells a bad answer from a failed exchange: only here does the server already hold a
            // connection that must be forgotten.
            identityFailed = true;
            throw;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Reported before stop(), while the listener can still answer the waiting tab.
        listener->report(LoopbackServer::Outcome::failed(u"exchange_failed"_s));
        listener->stop();
        // The server made a connection we cannot use: it must not stay there, polling.
        if (identityFailed) co_await m_providers.forget(ProviderKind::github, answer.connection.externalId);
        std::rethrow_exception(failure);
    }
    m_tokens.put(record.id, answer.token);
    DebugLog::log(u"github: connected "_s + record.login + u" through the broker"_s);

    const LoopbackServer::Outcome outcome = co_await m_providers.callbackOutcome(answer.connection);
    listener->report(outcome);
    listener->stop();
    co_return ConnectResult{record};
}

QCoro::Task<> GitHubAuth::disconnect(QString connectionID) {
    // Dropped before the wait, so a request that interleaves with the server call does not find
    // the old token in the cache.
    m_tokens.forget(connectionID);
    co_await m_providers.forget(ProviderKind::github, connectionID);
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
    // The id is captured by value, because the fetch may outlive this call's arguments. The object
    // itself is captured as a plain pointer and must outlive a running fetch.
    async::TokenCache<ProviderToken>::Fetch fetch = [this, id, force] { return fetchToken(id, force); };
    auto task = m_tokens.get(id, force, std::move(fetch));
    ProviderToken token = co_await std::move(task);
    co_return token;
}

QCoro::Task<ProviderToken> GitHubAuth::fetchToken(QString id, bool force) {
    try {
        co_return co_await m_providers.accessToken(ProviderKind::github, id, force);
    } catch (const ProviderClientError& e) {
        // These two kinds become errors with a text for the user, carrying the connection id as
        // detail. Other failures pass through unchanged, so callers have to expect both error
        // types.
        if (e.kind() == ProviderClientError::Kind::reauthRequired) throw GitHubAuthError::reauthRequired(id);
        if (e.kind() == ProviderClientError::Kind::notFound) throw GitHubAuthError::notConnected(id);
        throw;
    }
}

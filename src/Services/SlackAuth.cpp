/*
 * Signs a Slack workspace in and out and hands out its access tokens. Connecting runs in a fixed
 * order: a loopback listener takes the port, the provider client starts the flow, the browser
 * opens the consent page, and the code that comes back is exchanged for a connection and token.
 * Tokens sit in m_tokens under the connection's external id, which connect fills, accessToken
 * reads and disconnect clears. Failures that the user can act on become SlackAuthError, while
 * others pass through as thrown.
 */
#include "Services/SlackAuth.h"

#include "Services/Keychain.h"
#include "Services/LoopbackServer.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

SlackAuthError::SlackAuthError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {
    // Runs in the body because message() reads m_kind and m_detail, which must be set by then.
    setWhatFromMessage();
}

// The meaning of m_detail depends on the kind: a port number, a reason or a connection id. For
// example, portInUse(8413) stores "8413" and its message begins "Port 8413 is busy".
SlackAuthError SlackAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
SlackAuthError SlackAuthError::exchangeFailed(const QString& m) { return {Kind::exchangeFailed, m}; }
SlackAuthError SlackAuthError::notConnected(const QString& id) { return {Kind::notConnected, id}; }
SlackAuthError SlackAuthError::refreshFailed(const QString& m) { return {Kind::refreshFailed, m}; }
SlackAuthError SlackAuthError::reauthRequired(const QString& id) { return {Kind::reauthRequired, id}; }
// For the kinds whose message uses no detail, such as cancelled; with another kind the text would
// have a gap where the detail goes.
SlackAuthError SlackAuthError::of(Kind kind) { return {kind, {}}; }

QString SlackAuthError::message() const {
    switch (m_kind) {
    case Kind::portInUse:
        return u"Port "_s + m_detail +
               u" is busy, so the Slack callback can't be received. Close whatever is using it and try again."_s;
    case Kind::exchangeFailed: return u"Slack token exchange failed: "_s + m_detail;
    case Kind::notConnected: return u"No stored Slack credentials for "_s + m_detail + u". Reconnect the workspace."_s;
    case Kind::refreshFailed:
        return u"Slack sign-in expired and could not be renewed ("_s + m_detail + u"). Reconnect the workspace."_s;
    case Kind::reauthRequired:
        return u"Slack sign-in for "_s + m_detail + u" has expired and couldn't be renewed. Reconnect the workspace."_s;
    case Kind::missingClientConfig:
        return u"Slack client ID missing. Add SLACK_CLIENT_ID to Config/GoogleOAuth and rebuild."_s;
    case Kind::cancelled: return u"Slack authorisation was cancelled."_s;
    }
    return {};
}

// ---- the object --------------------------------------------------------------------

SlackAuth& SlackAuth::shared() {
    static SlackAuth auth;
    return auth;
}

// Parts absent from the setup fall back to the shared or system ones. m_tokens is built from
// m_clock, so m_clock must stay declared before it in the class.
SlackAuth::SlackAuth(SignInSetup setup, std::optional<QUrl> slackBaseURL)
    : m_setup(std::move(setup)),
      m_providers(m_setup.providers ? *m_setup.providers : ProviderClient::shared()),
      m_clock(m_setup.clock ? *m_setup.clock : async::Clock::system()),
      m_slackBaseURL(slackBaseURL ? *slackBaseURL : SlackAPI::defaultBaseURL()),
      m_tokens(m_clock, reuseMargin) {
    m_providers.clock = &m_clock;
}

QString SlackAuth::redirectURI() { return u"http://localhost:8413/oauth/slack"_s; }

QCoro::Task<SlackAuth::ConnectResult> SlackAuth::connect(async::CancelToken cancel) {
    const quint16 listenPort = m_setup.port.value_or(port);
    std::shared_ptr<LoopbackServer> listener;
    try {
        // The port is taken before the provider or browser is involved, so a busy port ends the
        // attempt with nothing to undo.
        listener = LoopbackServer::create(listenPort, m_clock);
    } catch (...) {
        throw SlackAuthError::portInUse(listenPort);
    }
    const QString uri = signin::withPort(redirectURI(), m_setup.port);
    listener->setCallbackPath(signin::callbackPath(uri));

    ProviderStart start;
    try {
        start = co_await m_providers.start(ProviderKind::slack, uri, std::nullopt);
    } catch (...) {
        listener->stop();
        throw;
    }
    // The listener must know the state before the browser opens, since the redirect can arrive at
    // any moment after that.
    listener->expectState(start.state);
    const QUrl consent = signin::consentURL(start.authorizeUrl);
    if (!consent.isValid()) {
        listener->stop();
        throw SlackAuthError::exchangeFailed(u"the server returned an unusable authorisation URL"_s);
    }
    signin::openConsent(m_setup.openBrowser, consent, u"slack: "_s);

    listener->setService(CallbackPage::Service::slack);
    QString code;
    try {
        code = co_await listener->waitForCode(start.state, signin::redirectWait, cancel);
    } catch (...) {
        listener->stop();
        throw;
    }

    ProviderConnectResult answer;
    SlackAPI::Identity identity;
    // The exception is kept for later because C++ forbids co_await inside a catch handler, and the
    // clean-up below has to await.
    std::exception_ptr failure;
    bool connected = false;
    try {
        answer = co_await m_providers.connect(ProviderKind::slack, code, start.state);
        // Set as soon as the exchange succeeds, so a later failure of auth.test, be it a refusal,
        // a lost connection or an undecodable body, undoes the connection, while a failed exchange
        // has none to undo.
        connected = true;
        m_tokens.put(answer.connection.externalId, answer.token);
        const SlackAPI slack(answer.token.accessToken, m_slackBaseURL);
        auto check = slack.call<SlackAPI::Identity>(u"auth.test"_s, {});
        identity = co_await std::move(check);
        DebugLog::log(u"slack: connected "_s + identity.team + u" through the broker"_s);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The outcome has to be reported while the listener still runs, hence before stop().
        listener->report(LoopbackServer::Outcome::failed(u"exchange_failed"_s));
        listener->stop();
        if (connected) {
            // Slack refused the new token: the server's connection is of no use
            // and must not stay there, polling.
            m_tokens.forget(answer.connection.externalId);
            co_await m_providers.forget(ProviderKind::slack, answer.connection.externalId);
        }
        std::rethrow_exception(failure);
    }

    const LoopbackServer::Outcome outcome = co_await m_providers.callbackOutcome(answer.connection);
    listener->report(outcome);
    listener->stop();
    co_return ConnectResult{identity};
}

// Local copies go first, so they are gone even if the provider call then fails.
QCoro::Task<> SlackAuth::disconnect(QString connectionID) {
    m_tokens.forget(connectionID);
    Keychain::deleteItem(m_setup.keychainPrefix + u"slack.tokens."_s + connectionID);
    co_await m_providers.forget(ProviderKind::slack, connectionID);
}

QCoro::Task<QString> SlackAuth::accessToken(QString connectionID) {
    // The id is captured by value and stays valid however late the fetch runs; this object must
    // outlive it too.
    async::TokenCache<ProviderToken>::Fetch fetch = [this, connectionID] { return fetchToken(connectionID); };
    auto task = m_tokens.get(connectionID, false, std::move(fetch));
    const ProviderToken token = co_await std::move(task);
    co_return token.accessToken;
}

// Only reauthRequired and notFound are translated, so that their messages name the connection;
// other errors reach the caller unchanged.
QCoro::Task<ProviderToken> SlackAuth::fetchToken(QString id) {
    try {
        co_return co_await m_providers.accessToken(ProviderKind::slack, id, false);
    } catch (const ProviderClientError& e) {
        if (e.kind() == ProviderClientError::Kind::reauthRequired) throw SlackAuthError::reauthRequired(id);
        if (e.kind() == ProviderClientError::Kind::notFound) throw SlackAuthError::notConnected(id);
        throw;
    }
}

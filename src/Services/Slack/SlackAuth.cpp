/*
 * Signs Slack workspaces in: connect() describes the loopback route and hands it, with accept(),
 * to the inherited runSignIn, whose result is the identity that accept() got from Slack. accept()
 * stores a token in m_tokens only after Slack has answered for it, so a failed check leaves no
 * entry from here. Token lookup and forgetting come from the base class, and refused() puts its
 * refusals into this class's errors. Each error carries one detail string, which message() works
 * into a sentence.
 */
#include "Services/Slack/SlackAuth.h"

#include "Services/Desktop/Keychain.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

// ---- errors ------------------------------------------------------------------------

SlackAuthError::SlackAuthError(Kind kind, QString detail) : SignInError(kind, std::move(detail)) {
    // Called here and not in a base constructor, because message() is virtual: while a base
    // constructor runs, a call to it can't reach the override below.
    setWhatFromMessage();
}

SlackAuthError SlackAuthError::portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
SlackAuthError SlackAuthError::exchangeFailed(const QString& m) { return {Kind::exchangeFailed, m}; }
SlackAuthError SlackAuthError::notConnected(const QString& id) { return {Kind::notConnected, id}; }
SlackAuthError SlackAuthError::refreshFailed(const QString& m) { return {Kind::refreshFailed, m}; }
SlackAuthError SlackAuthError::reauthRequired(const QString& id) { return {Kind::reauthRequired, id}; }
SlackAuthError SlackAuthError::of(Kind kind) { return {kind, {}}; }

// What m_detail holds depends on the kind: the port number, a connection id or a description. For
// 8413 the first case begins "Port 8413 is busy". The last two cases don't use it.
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

SlackAuth::SlackAuth(SignInSetup setup, std::optional<QUrl> slackBaseURL)
    : BrokeredTokens(ProviderKind::slack, std::move(setup), reuseMargin),
      m_slackBaseURL(slackBaseURL ? *slackBaseURL : SlackAPI::defaultBaseURL()) {}

// The port is written out here as well as in `port`, which the listener is given, so the two must
// change together.
QString SlackAuth::redirectURI() { return u"http://localhost:8413/oauth/slack"_s; }

QCoro::Task<SlackAuth::ConnectResult> SlackAuth::connect(async::CancelToken cancel) {
    LoopbackSignIn::Route route{
        .kind = ProviderKind::slack,
        .service = CallbackPage::Service::slack,
        .redirectURI = redirectURI(),
        .port = port,
        .logPrefix = u"slack: "_s,
        .portInUse = [](quint16 busy) { throw SlackAuthError::portInUse(busy); },
        .unusableConsent =
            [] { throw SlackAuthError::exchangeFailed(u"the server returned an unusable authorisation URL"_s); },
    };
    auto flow = runSignIn(std::move(route), &SlackAuth::accept, std::move(cancel));
    const SlackAPI::Identity identity = co_await std::move(flow);
    co_return ConnectResult{identity};
}

QCoro::Task<SlackAPI::Identity> SlackAuth::accept(ProviderConnectResult answer) {
    const SlackAPI slack(answer.token.accessToken, m_slackBaseURL);
    auto check = slack.call<SlackAPI::Identity>(u"auth.test"_s, {});
    const SlackAPI::Identity identity = co_await std::move(check);
    // Comes after the awaited check on purpose: if auth.test throws, this line isn't reached. The
    // key is the broker's externalId for the connection, not the team id Slack returned.
    m_tokens.put(answer.connection.externalId, answer.token);
    DebugLog::log(u"slack: connected "_s + identity.team + u" through the broker"_s);
    co_return identity;
}

QCoro::Task<> SlackAuth::disconnect(QString connectionID) {
    // Must run before forget(), since connectionID is moved away there.
    Keychain::deleteItem(leftoverItem(u"slack"_s, connectionID));
    co_await forget(std::move(connectionID));
}

// Always throws. Any refusal other than notConnected is reported as a need to sign in again.
void SlackAuth::refused(Refusal why, const QString& key) const {
    if (why == Refusal::notConnected) throw SlackAuthError::notConnected(key);
    throw SlackAuthError::reauthRequired(key);
}

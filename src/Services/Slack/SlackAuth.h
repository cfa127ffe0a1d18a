#pragma once

#include "Services/Providers/BrokeredTokens.h"
#include "Services/SignIn/SignInError.h"
#include "Services/Slack/SlackAPI.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QString>

// The Slack sign-in's error's cases.
enum class SlackAuthErrorKind {
    portInUse,
    exchangeFailed,
    notConnected,
    refreshFailed,
    reauthRequired,
    missingClientConfig,
    cancelled
};

// The Slack sign-in's error. message() is the text the user sees.
class SlackAuthError : public SignInError<SlackAuthErrorKind> {
public:
    static SlackAuthError portInUse(quint16 port);
    static SlackAuthError exchangeFailed(const QString& message);
    static SlackAuthError notConnected(const QString& id);
    static SlackAuthError refreshFailed(const QString& message);
    static SlackAuthError reauthRequired(const QString& id);
    static SlackAuthError of(Kind kind);

    QString message() const override;

private:
    SlackAuthError(Kind kind, QString detail);
};

// Connects Slack workspaces through the product's server, checks each new
// token with Slack's "auth.test", and hands out the workspaces' short-lived
// access tokens (see BrokeredTokens; reused while 300 s are left). The
// redirect always comes back to port 8413.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class SlackAuth : public BrokeredTokens {
public:
    struct ConnectResult {
        SlackAPI::Identity identity;
    };

    static constexpr quint16 port = 8413;
    static constexpr std::chrono::seconds reuseMargin{300};

    static SlackAuth& shared();
    // `slackBaseURL`: the Slack Web API the identity check goes to (absent: SlackAPI's default).
    explicit SlackAuth(SignInSetup setup = {}, std::optional<QUrl> slackBaseURL = std::nullopt);

    // The whole connect flow. Throws SlackAuthError, the broker client's, the
    // listener's (GoogleAuthError) or the Slack client's error unchanged.
    QCoro::Task<ConnectResult> connect(async::CancelToken cancel = {});
    // Forgets the connection here, deletes its leftover Keychain item and asks
    // the server to forget it. Never fails.
    QCoro::Task<> disconnect(QString connectionID);
    QCoro::Task<QString> accessToken(QString connectionID) { return accessTokenFor(std::move(connectionID), false); }

    // "http://localhost:8413/oauth/slack".
    static QString redirectURI();

private:
    void refused(Refusal why, const QString& key) const override;
    // Slack's own check of a new connection's token; keeps the token.
    QCoro::Task<SlackAPI::Identity> accept(ProviderConnectResult answer);

    QUrl m_slackBaseURL;
};

#pragma once

#include "Models/GitHubConnection.h"
#include "Services/SignIn/LoopbackSignIn.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncTokenCache.h"
#include "Support/ServiceError.h"

#include <QCoroTask>
#include <QString>

// The GitHub sign-in's error. message() is the text the user sees.
class GitHubAuthError : public ServiceError {
public:
    enum class Kind { portInUse, tokenExchangeFailed, notConnected, reauthRequired, cancelled };

    static GitHubAuthError portInUse(quint16 port);
    static GitHubAuthError tokenExchangeFailed(const QString& message);
    static GitHubAuthError notConnected(const QString& id);
    static GitHubAuthError reauthRequired(const QString& id);
    static GitHubAuthError of(Kind kind);

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString message() const override;
    bool isCancellation() const override { return m_kind == Kind::cancelled; }

private:
    GitHubAuthError(Kind kind, QString detail);
    Kind m_kind;
    QString m_detail;
};

// Connects GitHub accounts through the product's server and hands out their
// short-lived access tokens. The server runs the OAuth exchange and keeps the
// refresh tokens; this object opens the consent page, receives the redirect on
// a loopback listener (port 8414, or that of "GitHubRedirectURI"), hands the
// code to the server and answers the browser tab. Tokens are kept in memory
// per connection and reused while 1800 s of them are left.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class GitHubAuth {
public:
    struct ConnectResult {
        GitHubConnection connection;
    };

    static constexpr quint16 defaultPort = 8414;
    static constexpr std::chrono::seconds reuseMargin{1800};

    static GitHubAuth& shared();
    explicit GitHubAuth(SignInSetup setup = {});

    // The whole connect flow. Throws GitHubAuthError, the broker client's
    // error or the listener's (GoogleAuthError) unchanged.
    QCoro::Task<ConnectResult> connect(async::CancelToken cancel = {});
    // Forgets the connection here and asks the server to forget it. Never fails.
    QCoro::Task<> disconnect(QString connectionID);
    QCoro::Task<QString> accessToken(QString connectionID);
    // A newly issued token, after GitHub refused the last one.
    QCoro::Task<QString> refreshedAccessToken(QString connectionID);
    // Forgets every token kept in memory (another user signs in, or local data is reset).
    void clearTokens() { m_tokens.clear(); }

    // The information file's "GitHubRedirectURI" when not empty, else
    // "http://localhost:8414/oauth/github".
    static QString redirectURI();
    // The redirect address's explicit port, else 8414.
    static quint16 redirectPort();

    // The record of a new connection; throws tokenExchangeFailed without a login.
    static GitHubConnection connection(const ProviderConnection& c, const QDateTime& now);

    const ProviderClient& providers() const { return m_signIn.providers(); }

private:
    // The record of a new connection; keeps its token.
    QCoro::Task<GitHubConnection> accept(ProviderConnectResult answer);
    QCoro::Task<ProviderToken> brokeredToken(QString id, bool force);
    QCoro::Task<ProviderToken> fetchToken(QString id, bool force);

    LoopbackSignIn m_signIn;
    async::TokenCache<ProviderToken> m_tokens;
};

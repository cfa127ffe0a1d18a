#pragma once

#include "Models/LinearConnection.h"
#include "Services/SignIn/LoopbackSignIn.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncTokenCache.h"
#include "Support/ServiceError.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

// The Linear sign-in's error. message() is the text the user sees.
class LinearAuthError : public ServiceError {
public:
    enum class Kind { portInUse, tokenExchangeFailed, notConnected, reauthRequired, cancelled };

    static LinearAuthError portInUse(quint16 port);
    static LinearAuthError tokenExchangeFailed(const QString& message);
    static LinearAuthError notConnected(const QString& id);
    static LinearAuthError reauthRequired(const QString& id);
    static LinearAuthError of(Kind kind);

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString message() const override;
    bool isCancellation() const override { return m_kind == Kind::cancelled; }

private:
    LinearAuthError(Kind kind, QString detail);
    Kind m_kind;
    QString m_detail;
};

// Connects Linear workspaces through the product's server and hands out their
// short-lived access tokens (kept in memory, reused while 1800 s are left).
// The redirect comes back to port 8412 ("LinearRedirectURI" may name another
// address). A refresh token that an earlier version kept in the Keychain
// ("linear.tokens." + connection id) is handed to the server the first time a
// token is needed, then deleted.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class LinearAuth {
public:
    struct ConnectResult {
        LinearConnection connection;
    };

    static constexpr quint16 defaultPort = 8412;
    static constexpr std::chrono::seconds reuseMargin{1800};

    static LinearAuth& shared();
    explicit LinearAuth(SignInSetup setup = {});

    // The whole connect flow. Throws LinearAuthError, the broker client's
    // error or the listener's (GoogleAuthError) unchanged.
    QCoro::Task<ConnectResult> connect(async::CancelToken cancel = {});
    // Forgets the connection here, deletes its leftover Keychain item and asks
    // the server to forget it. Never fails.
    QCoro::Task<> disconnect(QString connectionID);
    QCoro::Task<QString> accessToken(QString connectionID);
    // A newly issued token, after Linear refused the last one.
    QCoro::Task<QString> refreshedAccessToken(QString connectionID);
    // Forgets every token kept in memory (another user signs in, or local data is reset).
    void clearTokens() { m_tokens.clear(); }

    // The information file's "LinearRedirectURI" when not empty, else
    // "http://localhost:8412/oauth/linear".
    static QString redirectURI();
    // The redirect address's explicit port, else 8412.
    static quint16 redirectPort();

    // The record of a new connection; throws tokenExchangeFailed without a viewer and organisation.
    static LinearConnection connection(const ProviderConnection& c, const QDateTime& now);
    // The Keychain account of a connection's leftover credential.
    QString legacyAccount(const QString& id) const;

private:
    // The record of a new connection; keeps its token.
    QCoro::Task<LinearConnection> accept(ProviderConnectResult answer);
    QCoro::Task<ProviderToken> brokeredToken(QString id, bool force);
    QCoro::Task<ProviderToken> fetchToken(QString id, bool force);
    QCoro::Task<> adoptLegacyCredentialsIfNeeded(QString id);

    LoopbackSignIn m_signIn;
    async::TokenCache<ProviderToken> m_tokens;
    QSet<QString> m_adopted;
};

#pragma once

#include "Models/LinearConnection.h"
#include "Services/Providers/BrokeredAuth.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

struct LinearAuthWords {
    static constexpr QStringView provider{u"Linear"};
    static constexpr QStringView thing{u"workspace"};
};

// The Linear sign-in's error. message() is the text the user sees.
using LinearAuthError = BrokeredAuthError<LinearAuthWords>;

// Connects Linear workspaces through the product's server and hands out their
// short-lived access tokens (see BrokeredAuth). The redirect comes back to
// port 8412 ("LinearRedirectURI" may name another address). A refresh token
// that an earlier version kept in the Keychain ("linear.tokens." + connection
// id) is handed to the server the first time a token is needed, then deleted.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class LinearAuth : public BrokeredAuth {
public:
    struct ConnectResult {
        LinearConnection connection;
    };

    static constexpr quint16 defaultPort = 8412;

    static LinearAuth& shared();
    explicit LinearAuth(SignInSetup setup = {});

    // The whole connect flow. Throws LinearAuthError, the broker client's
    // error or the listener's (GoogleAuthError) unchanged.
    QCoro::Task<ConnectResult> connect(async::CancelToken cancel = {});
    // Forgets the connection here, deletes its leftover Keychain item and asks
    // the server to forget it. Never fails.
    QCoro::Task<> disconnect(QString connectionID);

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
    [[noreturn]] void fail(Kind kind, const QString& detail) const override;
    // Hands a leftover credential to the server before the first token.
    QCoro::Task<> beforeToken(QString id) override;
    // The record of a new connection; keeps its token.
    QCoro::Task<LinearConnection> accept(ProviderConnectResult answer);

    QSet<QString> m_adopted;
};

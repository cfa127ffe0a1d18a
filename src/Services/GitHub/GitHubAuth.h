#pragma once

#include "Models/GitHubConnection.h"
#include "Services/Providers/BrokeredAuth.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QString>

struct GitHubAuthWords {
    static constexpr QStringView provider{u"GitHub"};
    static constexpr QStringView thing{u"account"};
};

// The GitHub sign-in's error. message() is the text the user sees.
using GitHubAuthError = BrokeredAuthError<GitHubAuthWords>;

// Connects GitHub accounts through the product's server and hands out their
// short-lived access tokens (see BrokeredAuth). The redirect comes back on a
// loopback listener (port 8414, or that of "GitHubRedirectURI").
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class GitHubAuth : public BrokeredAuth {
public:
    struct ConnectResult {
        GitHubConnection connection;
    };

    static constexpr quint16 defaultPort = 8414;

    static GitHubAuth& shared();
    explicit GitHubAuth(SignInSetup setup = {});

    // The whole connect flow. Throws GitHubAuthError, the broker client's
    // error or the listener's (GoogleAuthError) unchanged.
    QCoro::Task<ConnectResult> connect(async::CancelToken cancel = {});
    // Forgets the connection here and asks the server to forget it. Never fails.
    QCoro::Task<> disconnect(QString connectionID);

    // The information file's "GitHubRedirectURI" when not empty, else
    // "http://localhost:8414/oauth/github".
    static QString redirectURI();
    // The redirect address's explicit port, else 8414.
    static quint16 redirectPort();

    // The record of a new connection; throws tokenExchangeFailed without a login.
    static GitHubConnection connection(const ProviderConnection& c, const QDateTime& now);

private:
    [[noreturn]] void fail(Kind kind, const QString& detail) const override;
    // The record of a new connection; keeps its token.
    QCoro::Task<GitHubConnection> accept(ProviderConnectResult answer);
};

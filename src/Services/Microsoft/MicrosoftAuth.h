#pragma once

#include "Models/GoogleAccount.h"
#include "Services/Providers/BrokeredTokens.h"
#include "Services/SignIn/SignInError.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QString>

// The Microsoft (Outlook) sign-in's error's cases.
enum class MicrosoftAuthErrorKind {
    portInUse,
    tokenExchangeFailed,
    notSignedIn,
    reauthRequired,
    alreadyConnectedWithGoogle,
    cancelled
};

// The Microsoft (Outlook) sign-in's error. message() is the text the user sees.
class MicrosoftAuthError : public SignInError<MicrosoftAuthErrorKind> {
public:
    static MicrosoftAuthError portInUse(quint16 port);
    static MicrosoftAuthError tokenExchangeFailed(const QString& message);
    static MicrosoftAuthError notSignedIn(const QString& address);
    static MicrosoftAuthError reauthRequired(const QString& address);
    static MicrosoftAuthError alreadyConnectedWithGoogle(const QString& address);
    static MicrosoftAuthError of(Kind kind);

    QString message() const override;

private:
    MicrosoftAuthError(Kind kind, QString detail);
};

// Connects Outlook calendar accounts through the product's server and hands
// out their short-lived Microsoft Graph tokens (see BrokeredTokens; kept per
// lower-cased address, reused while 60 s are left). The redirect comes back
// to port 8414, shared with the GitHub and the product account's Google sign-in.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class MicrosoftAuth : public BrokeredTokens {
public:
    static constexpr quint16 port = 8414;
    static constexpr std::chrono::seconds reuseMargin{60};

    static MicrosoftAuth& shared();
    explicit MicrosoftAuth(SignInSetup setup = {});

    // The whole connect flow; the account's address is lower-cased. Throws
    // MicrosoftAuthError, the broker client's or the listener's error unchanged.
    QCoro::Task<GoogleAccount> signIn(std::optional<QString> loginHint, async::CancelToken cancel = {});
    // Forgets the account here and asks the server to forget it. Never fails.
    QCoro::Task<> signOut(QString email) { return forget(email.toLower()); }
    QCoro::Task<QString> accessToken(QString email) { return accessTokenFor(email.toLower(), false); }
    // A newly issued token, after Graph refused the last one.
    QCoro::Task<QString> refreshedAccessToken(QString email) { return accessTokenFor(email.toLower(), true); }

    // "http://localhost:8414/oauth/microsoft".
    static QString redirectURI();
    // The record of a new connection; throws tokenExchangeFailed without an address.
    static GoogleAccount account(const ProviderConnection& c, const QDateTime& now);

private:
    void refused(Refusal why, const QString& key) const override;
    // The record of a new connection; keeps its token.
    QCoro::Task<GoogleAccount> accept(ProviderConnectResult answer);
};

#pragma once

#include "Models/GoogleAccount.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Providers/BrokeredTokens.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncTokenCache.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

// Connects Google calendar accounts through the product's server and hands
// out their short-lived Google access tokens (see BrokeredTokens; kept per
// lower-cased address, reused while 60 s are left). It also hands over, once per account,
// a refresh token an earlier version kept in the Keychain ("google.tokens." +
// address), and remembers which scopes each account granted.
//
// Its listener takes a random port, and lingers after a failed wait: a tab
// that comes back late still connects the account, announced by lateConnection.
//
// One instance serves the process; its operations interleave on the main
// thread while they wait.
class GoogleAuth : public QObject, public BrokeredTokens {
    Q_OBJECT

public:
    struct SignInResult {
        GoogleAccount account;
    };

    static constexpr std::chrono::seconds reuseMargin{60};
    // The name of the in-process notification a late connection is announced under.
    static constexpr auto lateConnectionName = "GoogleAuth.lateConnection";

    static GoogleAuth& shared();
    explicit GoogleAuth(SignInSetup setup = {}, QObject* parent = nullptr);

    // The whole connect flow. Throws GoogleAuthError or the broker client's error unchanged.
    QCoro::Task<SignInResult> signIn(std::optional<QString> loginHint, async::CancelToken cancel = {});
    // Finishes a connection from a late browser tab; true when it connected. Never fails.
    QCoro::Task<bool> completeLate(QString code, QString state);
    // Forgets the account here and asks the server to forget it. Never fails.
    QCoro::Task<> signOut(QString email);
    // The scopes the account granted; empty also when they cannot be read. Never fails.
    QCoro::Task<QSet<QString>> grantedScopes(QString email);
    // Replaces every known scope set (address → blank-separated scopes).
    void noteGrantedScopes(const QHash<QString, QString>& scopes);
    QCoro::Task<bool> hasPeopleScopes(QString email);
    QCoro::Task<QString> accessToken(QString email) { return accessTokenFor(email.toLower(), false); }
    // Forgets every token and scope set kept in memory (another user signs in,
    // or local data is reset).
    void clearTokens() override;

    // The known scope sets, by lower-cased address.
    const QHash<QString, QSet<QString>>& knownScopes() const { return m_knownScopes; }
    // The two People API scopes that let guest photos be looked up.
    static const QSet<QString>& photoScopes();
    // "a b  c" → {a, b, c}.
    static QSet<QString> scopeSet(const QString& scopes);
    static GoogleAccount account(const ProviderConnection& c, const QDateTime& now);

signals:
    // A late tab connected this account ("GoogleAuth.lateConnection").
    void lateConnection(const GoogleAccount& account);

private:
    // The record of a new connection; keeps its token and scopes.
    LoopbackSignIn::Accept<GoogleAccount> accepting();
    QCoro::Task<GoogleAccount> accept(ProviderConnectResult answer);
    void refused(Refusal why, const QString& key) const override;
    // Hands a leftover credential to the server before the first token.
    QCoro::Task<> beforeToken(QString email) override;
    // Notes the scopes a new token carries.
    QCoro::Task<ProviderToken> fetchToken(QString key, bool force) override;
    QCoro::Task<> adoptLegacyCredentials(QString email);
    QString legacyAccount(const QString& key) const;
    static QCoro::Task<bool> lateCode(QPointer<GoogleAuth> auth, QString code, QString state);

    QSet<QString> m_adopted;
    async::KeyedSharedOperations<void> m_adoptions;
    QHash<QString, QSet<QString>> m_knownScopes;
};

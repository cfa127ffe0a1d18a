#pragma once

#include "Services/Providers/BrokeredTokens.h"
#include "Services/SignIn/SignInError.h"

#include <QCoroTask>
#include <QString>
#include <QStringView>

#include <chrono>

// The cases of a work tool's sign-in error.
enum class BrokeredAuthErrorKind { portInUse, tokenExchangeFailed, notConnected, reauthRequired, cancelled };

// A work tool's sign-in error. Each provider has its own type
// (BrokeredAuthError<GitHubAuthWords>), so a caller tells whose flow failed;
// message() is the text the user sees.
class BrokeredAuthFailure : public SignInError<BrokeredAuthErrorKind> {
public:
    QString message() const override;

protected:
    // `provider` names the provider in the texts ("GitHub"), `thing` what the
    // user reconnects ("account").
    BrokeredAuthFailure(QStringView provider, QStringView thing, Kind kind, QString detail);

private:
    QString m_provider;
    QString m_thing;
};

// `Words` holds the provider's `provider` and `thing` (QStringView constants).
template <class Words>
class BrokeredAuthError : public BrokeredAuthFailure {
public:
    static BrokeredAuthError portInUse(quint16 port) { return {Kind::portInUse, QString::number(port)}; }
    static BrokeredAuthError tokenExchangeFailed(const QString& message) {
        return {Kind::tokenExchangeFailed, message};
    }
    static BrokeredAuthError notConnected(const QString& id) { return {Kind::notConnected, id}; }
    static BrokeredAuthError reauthRequired(const QString& id) { return {Kind::reauthRequired, id}; }
    static BrokeredAuthError of(Kind kind, QString detail = {}) { return {kind, std::move(detail)}; }

private:
    BrokeredAuthError(Kind kind, QString detail)
        : BrokeredAuthFailure(Words::provider, Words::thing, kind, std::move(detail)) {}
};

// What the work tools' sign-in objects share: they connect accounts through
// the product's server and hand out the accounts' short-lived access tokens
// (see BrokeredTokens), reused while 1800 s of them are left. The loopback
// round opens the consent page, receives the redirect and hands the code to
// the server.
//
// A provider's object derives from it, names its provider, and throws its own
// error type from fail().
class BrokeredAuth : public BrokeredTokens {
public:
    static constexpr std::chrono::seconds reuseMargin{1800};

    QCoro::Task<QString> accessToken(QString connectionID) { return accessTokenFor(std::move(connectionID), false); }
    // A newly issued token, after the provider refused the last one.
    QCoro::Task<QString> refreshedAccessToken(QString connectionID) {
        return accessTokenFor(std::move(connectionID), true);
    }

    const ProviderClient& providers() const { return m_signIn.providers(); }

    // The information file's value of `infoKey` when not empty, else `fallback`.
    static QString configuredRedirectURI(const char* infoKey, const QString& fallback);
    // The redirect address's explicit port, else `fallback`.
    static quint16 redirectPortOf(const QString& redirectURI, quint16 fallback);

protected:
    using Kind = BrokeredAuthFailure::Kind;

    BrokeredAuth(ProviderKind kind, SignInSetup setup);

    // Throws the provider's own error of that kind.
    [[noreturn]] virtual void fail(Kind kind, const QString& detail) const = 0;

    // The loopback round for this provider; its port and consent failures throw the provider's errors.
    LoopbackSignIn::Route route(CallbackPage::Service service, QString redirectURI, quint16 port,
                                QString logPrefix) const;

private:
    void refused(Refusal why, const QString& key) const final;
};

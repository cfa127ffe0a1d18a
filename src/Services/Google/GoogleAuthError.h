#pragma once

#include "Services/SignIn/SignInError.h"

#include <QString>

// The cases of GoogleAuthError.
enum class GoogleAuthErrorKind {
    // The provider redirected with an error instead of a code; detail() is the error.
    noCode,
    // detail() says what failed (also: no loopback port could be bound).
    tokenExchangeFailed,
    // detail() is the account's address.
    notSignedIn,
    // detail() is the account's address.
    reauthRequired,
    stateMismatch,
    cancelled,
    timedOut,
};

// The error of the loopback redirect listener, raised for every provider's
// sign-in that waits on it, and of the Google account sign-in's own failures.
// message() is the text the user sees.
class GoogleAuthError : public SignInError<GoogleAuthErrorKind> {
public:
    static GoogleAuthError noCode(const QString& error) { return GoogleAuthError(Kind::noCode, error); }
    static GoogleAuthError tokenExchangeFailed(const QString& reason) {
        return GoogleAuthError(Kind::tokenExchangeFailed, reason);
    }
    static GoogleAuthError notSignedIn(const QString& address) { return GoogleAuthError(Kind::notSignedIn, address); }
    static GoogleAuthError reauthRequired(const QString& address) {
        return GoogleAuthError(Kind::reauthRequired, address);
    }
    static GoogleAuthError of(Kind kind) { return GoogleAuthError(kind, {}); }
    // Cancelled at the provider: the user said no on its permission screen.
    static GoogleAuthError refused() { return GoogleAuthError(Kind::cancelled, QStringLiteral("access_denied")); }

    // The user-facing description.
    QString message() const override;
    bool isRefusal() const { return m_kind == Kind::cancelled && m_detail == QLatin1String("access_denied"); }
    // The case as a developer reads it in the debug log: "timedOut", `noCode("invalid_scope")`.
    QString describe() const;
    bool operator==(const GoogleAuthError& other) const { return m_kind == other.m_kind && m_detail == other.m_detail; }

private:
    GoogleAuthError(Kind kind, QString detail);
};

#pragma once

#include "Support/ServiceError.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The account client's error. message() is the text the user sees.
class AuthError : public ServiceError {
public:
    enum class Kind {
        network,
        server,
        notConfigured,
        invalidCredentials,
        emailTaken,
        weakPassword,
        notSignedIn,
        sessionExpired,
        accountBlocked,
        googleNotAvailable,
        resetEmailUnavailable,
        // The server address is plain HTTP to another machine; nothing was sent.
        insecureServer,
        // This side would not take the answer (a redirect to another server, an
        // answer larger than any sound one).
        refused,
    };

    // The address named in the suspended-account text.
    static const QString supportEmail;

    static AuthError network(const QString& detail) { return AuthError(Kind::network, 0, detail); }
    static AuthError server(int status, const QString& text) { return AuthError(Kind::server, status, text); }
    static AuthError insecureServer(const QString& host) { return AuthError(Kind::insecureServer, 0, host); }
    static AuthError refused(const QString& why) { return AuthError(Kind::refused, 0, why); }
    static AuthError of(Kind kind) { return AuthError(kind, 0, {}); }

    // The error for a refused request: the body's "error" code first, then the
    // status, then the server's own words when they are short plain text.
    static AuthError fromRefusal(int status, const QByteArray& body);

    Kind kind() const { return m_kind; }
    // The HTTP status of a server error (0 when there was none).
    int status() const { return m_status; }
    // The payload: the transport's description (network), the text (server), the
    // host (insecureServer), why (refused).
    const QString& detail() const { return m_detail; }
    // The user-facing description.
    QString message() const override;
    bool isUnreachable() const override { return m_kind == Kind::network; }
    // Not signed in, a refused renewal, a blocked account.
    bool endsSession() const override;
    // A blocked account says so; the others are an expired session.
    QString sessionEndReason() const override;

    bool operator==(const AuthError& other) const {
        return m_kind == other.m_kind && m_status == other.m_status && m_detail == other.m_detail;
    }

private:
    AuthError(Kind kind, int status, QString detail);

    Kind m_kind;
    int m_status;
    QString m_detail;
};

// The body of a refusal: {"error": code, "message": text}. A body that is not
// such an object counts as one with neither.
struct APIErrorBody {
    std::optional<QString> error;
    std::optional<QString> message;

    static APIErrorBody read(const QByteArray& body);
};

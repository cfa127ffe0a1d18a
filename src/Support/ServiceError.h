#pragma once

// The base of every service's error, and the one reading of any failure.
//
// A service throws its own error type (AuthError, SyncAPIError …), derived
// from ServiceError; whoever catches a failure asks describeFailure() what it
// means instead of listing the types it knows.

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

class ServiceError : public std::exception {
public:
    // What the user is told.
    virtual QString message() const = 0;
    // The server no longer accepts the session: it must end.
    virtual bool endsSession() const { return false; }
    // What the sign-in form shows when this failure ends the session.
    virtual QString sessionEndReason() const { return QString::fromLatin1(kSessionExpired); }
    // The operation was called off: nothing went wrong, nothing is shown.
    virtual bool isCancellation() const { return false; }
    // No answer came at all: no connection, a time-out, a server that is down
    // or cannot be found. The user reads kUnreachable; message() keeps the
    // transport's own words, which go to the log.
    virtual bool isUnreachable() const { return false; }

    // The message, for logs.
    const char* what() const noexcept override { return m_what.constData(); }

    static constexpr auto kSessionExpired = "Your session expired. Sign in again.";
    static constexpr auto kUnreachable = "Plenwick can't reach the server.";

protected:
    // Each error calls this once its fields are set, so what() has its message.
    void setWhatFromMessage() { m_what = message().toUtf8(); }

private:
    QByteArray m_what;
};

// What a failure comes to.
struct FailureDescription {
    // The failure's user-facing text: a service error's message, another
    // exception's own words, or the fallback for anything else.
    QString text;
    // Present when the failure ends the session: the reason the sign-in form shows.
    std::optional<QString> sessionEnd;
    // The work was called off; there is nothing to show.
    bool cancelled = false;
    // The failure's own words where `text` puts them in the user's (a request
    // that got no answer): for the log, never for the screen.
    QString detail = {};

    // What a log line says: the detail where there is one, else the text.
    QString logged() const;
};

// Describes the failure `failure`, rethrowing it to look at it.
FailureDescription describeFailure(std::exception_ptr failure,
                                   const QString& fallback = QStringLiteral("Unknown error"));
FailureDescription describeFailure(const std::exception& failure);

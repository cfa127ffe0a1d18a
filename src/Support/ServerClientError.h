#pragma once

#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/ServiceError.h"

#include <QNetworkReply>
#include <QString>
#include <QUrl>

// The part the product server's clients' errors share: a refusal with its
// status and text, a failed transfer, a plain-HTTP address nothing was sent
// to, an answer this side would not take, and a refused session.
//
// `Self` derives from ServerClientError<Self, K>, builds from a kind and makes
// this base a friend; `K` has the cases http, network, unauthorized, decoding,
// insecureServer and refused. Self's own constructors set their fields, then
// call finish().
template <class Self, class K>
class ServerClientError : public ServiceError {
public:
    using Kind = K;

    static Self http(int status, const QString& text) {
        Self e(Kind::http);
        e.m_status = status;
        e.m_text = text;
        e.finish();
        return e;
    }
    static Self network(QNetworkReply::NetworkError error, const QString& description) {
        Self e(Kind::network);
        e.m_networkError = error;
        e.m_text = description;
        e.finish();
        return e;
    }
    static Self insecureServer(const QString& host) { return withText(Kind::insecureServer, host); }
    static Self refused(const QString& why) { return withText(Kind::refused, why); }
    static Self of(Kind kind) {
        Self e(kind);
        e.finish();
        return e;
    }

    // Throws this error for an exchange with `url` that brought no HTTP
    // answer: one this side would not take, a failed transfer (logged under
    // `client`), or bytes that were not HTTP.
    static void requireAnswer(const async::Answer& answer, const QString& client, const QUrl& url) {
        if (!answer.refusal.isEmpty()) throw refused(answer.refusal);
        if (answer.status) return;
        if (answer.error != QNetworkReply::NoError) {
            DebugLog::logNoAnswer(client, url, answer.errorText);
            throw network(answer.error, answer.errorText);
        }
        throw of(Kind::decoding);
    }

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    const QString& text() const { return m_text; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    bool isUnreachable() const override { return m_kind == Kind::network && async::meansNoAnswer(m_networkError); }
    // The server refused the session.
    bool endsSession() const override { return m_kind == Kind::unauthorized; }

protected:
    explicit ServerClientError(Kind kind) : m_kind(kind) {}

    static Self withText(Kind kind, const QString& text) {
        Self e(kind);
        e.m_text = text;
        e.finish();
        return e;
    }
    // Sets what() once the fields are in place.
    void finish() { setWhatFromMessage(); }
    // The transfer was aborted on purpose.
    bool isCancelledTransfer() const {
        return m_kind == Kind::network && m_networkError == QNetworkReply::OperationCanceledError;
    }
    // The text of insecureServer, `host` being the address's.
    static QString insecureServerText(const QString& host) {
        return QStringLiteral("Plenwick won't send your sign-in tokens to ") + host +
               QStringLiteral(" over plain HTTP. Use an https:// address for the Plenwick server.");
    }

    Kind m_kind;
    int m_status = 0;
    QString m_text;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
};

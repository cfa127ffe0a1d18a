#pragma once

#include "Models/SyncDocument.h"
#include "Support/AsyncNetwork.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

// The sync client's error. message() is the text the user sees.
class SyncAPIError : public ServiceError {
public:
    enum class Kind {
        // Another Mac wrote the document first; current() is the server's copy.
        conflict,
        // Any other refusal: status() and text().
        http,
        // The transfer failed (no connection, time-out, cancelled): text() is the transport's description.
        network,
        unauthorized,
        cursorExpired,
        // The answer was not what the endpoint expects.
        decoding,
        // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
        insecureServer,
        // This side would not take the answer (a redirect to another server, an
        // answer larger than any sound one): text() says why.
        refused,
    };

    static SyncAPIError conflict(SyncDocument current);
    static SyncAPIError http(int status, const QString& text);
    static SyncAPIError network(QNetworkReply::NetworkError error, const QString& description);
    static SyncAPIError insecureServer(const QString& host);
    static SyncAPIError refused(const QString& why);
    static SyncAPIError of(Kind kind);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    const QString& text() const { return m_text; }
    const SyncDocument& current() const { return m_current; }
    // The transport's error code of a network failure.
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    QString message() const override;
    bool isUnreachable() const override { return m_kind == Kind::network && async::meansNoAnswer(m_networkError); }
    // The server refused the session.
    bool endsSession() const override { return m_kind == Kind::unauthorized; }
    // The transfer was aborted on purpose.
    bool isCancellation() const override {
        return m_kind == Kind::network && m_networkError == QNetworkReply::OperationCanceledError;
    }

private:
    explicit SyncAPIError(Kind kind);
    void finish();

    Kind m_kind;
    int m_status = 0;
    QString m_text;
    SyncDocument m_current;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
};

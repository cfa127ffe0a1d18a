#pragma once

#include "Services/Providers/ProviderRecords.h"
#include "Support/AsyncNetwork.h"
#include "Support/ServiceError.h"

#include <QNetworkReply>
#include <QString>

// The provider broker client's error. message() is the text the user sees.
class ProviderClientError : public ServiceError {
public:
    enum class Kind {
        // 409 "reauth_required": the provider's grant must be renewed.
        reauthRequired,
        // 404: the server holds no such connection.
        notFound,
        // 503: the provider is not configured on the server, or unreachable from it.
        providerUnavailable,
        // 502 (also a 400 on the Fireflies key with a message): text() is the message.
        providerError,
        // The transfer failed (no answer, time-out, cancellation): text() is the transport's description.
        network,
        // Any other refusal: status() and text(), the body.
        http,
        // 401, also when the renewal found nobody signed in.
        unauthorized,
        // An answer that does not decode, an address that is no URL, an answer that is not HTTP.
        decoding,
        // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
        insecureServer,
        // This side would not take the answer (a redirect to another server, an
        // answer larger than any sound one): text() says why.
        refused,
    };

    static ProviderClientError reauthRequired(ProviderKind provider);
    static ProviderClientError notFound(ProviderKind provider);
    static ProviderClientError providerUnavailable(ProviderKind provider);
    static ProviderClientError providerError(ProviderKind provider, const QString& message);
    static ProviderClientError network(QNetworkReply::NetworkError error, const QString& description);
    static ProviderClientError http(int status, const QString& text);
    static ProviderClientError insecureServer(const QString& host);
    static ProviderClientError refused(const QString& why);
    static ProviderClientError of(Kind kind);

    Kind kind() const { return m_kind; }
    // The provider of the cases that name one.
    ProviderKind provider() const { return m_provider; }
    int status() const { return m_status; }
    const QString& text() const { return m_text; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    QString message() const override;
    bool isUnreachable() const override { return m_kind == Kind::network && async::meansNoAnswer(m_networkError); }
    // The server refused the session.
    bool endsSession() const override { return m_kind == Kind::unauthorized; }
    // The case as a developer reads it: `http(500)`, `notFound(linear)`.
    QString describe() const;

private:
    explicit ProviderClientError(Kind kind);
    void finish() { setWhatFromMessage(); }

    Kind m_kind;
    ProviderKind m_provider = ProviderKind::google;
    int m_status = 0;
    QString m_text;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
};

#pragma once

#include "Support/AsyncNetwork.h"
#include "Support/ServiceError.h"

#include <QNetworkReply>
#include <QString>

#include <optional>

// The assistant client's error. message() is the text the user sees.
class AssistantAPIError : public ServiceError {
public:
    enum class Kind {
        // Any status but 2xx, 304, 401 and 503: status() and body().
        http,
        // The transfer failed (no answer, time-out, cancellation): text() describes it.
        network,
        // 503: the assistant is switched off on the server.
        unavailable,
        // 401, also after one renewal.
        unauthorized,
        // No HTTP answer, a path that forms no URL, or a reply that does not read.
        decoding,
        // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
        insecureServer,
        // This side would not take the answer (a redirect to another server, an
        // answer larger than any sound one): text() says why.
        refused,
    };

    static AssistantAPIError http(int status, const QString& body);
    static AssistantAPIError network(QNetworkReply::NetworkError error, const QString& description);
    static AssistantAPIError insecureServer(const QString& host);
    static AssistantAPIError refused(const QString& why);
    static AssistantAPIError of(Kind kind);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // The answer's body (http) or the transfer's description (network).
    const QString& text() const { return m_text; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    QString message() const override;
    bool isUnreachable() const override { return m_kind == Kind::network && async::meansNoAnswer(m_networkError); }
    bool endsSession() const override { return m_kind == Kind::unauthorized; }
    bool isCancellation() const override {
        return m_kind == Kind::network && m_networkError == QNetworkReply::OperationCanceledError;
    }

    // http only: the body's "code", else its "error", when a text.
    std::optional<QString> serverCode() const;
    // http only: the body's "message" when it holds more than white space (untrimmed).
    std::optional<QString> serverMessage() const;
    // http only: the sentence for a refused chat turn, if the refusal has one.
    std::optional<QString> turnRefusal() const;

private:
    explicit AssistantAPIError(Kind kind) : m_kind(kind) {}
    void finish() { setWhatFromMessage(); }

    Kind m_kind;
    int m_status = 0;
    QString m_text;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
};

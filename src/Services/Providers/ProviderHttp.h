#pragma once

// The request core of the clients that call outside services directly (the
// calendar writers and the People client): one request, the whole answer,
// the service's status code as it came. What a status means is each client's.

#include "Support/AsyncNetwork.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// A request that got no HTTP answer it could use: no connection, a time-out,
// a TLS failure (message() is the transport's own description), or one this
// side refused: a redirect to another server, an answer larger than
// maxAnswerBytes (message() says so).
class TransportError : public ServiceError {
public:
    TransportError(QNetworkReply::NetworkError code, QString description);

    QNetworkReply::NetworkError code() const { return m_code; }
    QString message() const override { return m_description; }
    bool isCancellation() const override { return m_code == QNetworkReply::OperationCanceledError; }
    bool isUnreachable() const override { return async::meansNoAnswer(m_code); }

private:
    QNetworkReply::NetworkError m_code;
    QString m_description;
};

// A request that was never sent because no safe address could be made for
// it: an id that would not stay one path segment, or a token that would
// travel over plain HTTP to another machine.
class RequestAddressError : public ServiceError {
public:
    explicit RequestAddressError(QString detail);

    const QString& detail() const { return m_detail; }
    // "Couldn't reach the right calendar item: " + the detail.
    QString message() const override;

private:
    QString m_detail;
};

namespace providerhttp {

struct Request {
    QByteArray method = "GET";
    QUrl url;
    // Sent as "Authorization: Bearer <token>".
    QString bearer;
    // When set, the whole "Authorization" value instead (a key sent without a scheme word).
    std::optional<QByteArray> authorization;
    // A JSON body, sent with "Content-Type: application/json" unless `headers` name another.
    std::optional<QByteArray> json;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{60'000};
};

struct Answer {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool succeeded() const { return status >= 200 && status <= 299; }
    // The value of a header of the answer (any case), empty without one.
    QByteArray header(const QByteArray& name) const;
};

// The most of an answer these clients read: a page of a listing stays far below.
inline constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

// Sends the request once through the process-wide HTTP client of these
// services (main thread only) and waits for the whole answer. A redirect is
// followed only within the service's own address, so the token never goes
// anywhere else. Throws TransportError when no usable HTTP answer came, and
// RequestAddressError, without sending, for an invalid address or plain HTTP to
// a host that is not this machine.
QCoro::Task<Answer> send(Request request);

// The bytes as UTF-8 text, or "" when they are not valid UTF-8.
QString utf8OrEmpty(const QByteArray& bytes);

// An id as one path segment: its UTF-8 bytes with everything but ASCII
// letters, digits, "-", ".", "_", "~" and the characters of `keep` escaped
// (upper-case hexadecimal). "", "." and "..", which would name another
// resource, throw RequestAddressError naming `what`.
QByteArray segment(const QString& id, const char* what, const QByteArray& keep = {});

// Query items in the order given, each key and value percent-encoded as a
// query component ("a=1&b=x%20y").
QByteArray query(const QList<QPair<QString, QString>>& items);

}  // namespace providerhttp

#pragma once

#include "Support/AsyncCancel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>
#include <QString>

#include <coroutine>
#include <memory>
#include <optional>

// Waiting for a network reply with cancellation.
namespace async {

namespace detail {

class ReplyAwaiter {
public:
    ReplyAwaiter(QNetworkReply* reply, CancelToken token) : m_reply(reply), m_token(std::move(token)) {}
    // Moved only before the wait starts (co_await may move it into the frame).
    ReplyAwaiter(ReplyAwaiter&&) = default;
    ReplyAwaiter& operator=(ReplyAwaiter&&) = delete;
    ~ReplyAwaiter();

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() noexcept;

private:
    void wake();

    QPointer<QNetworkReply> m_reply;
    CancelToken m_token;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    CancelToken::Registration m_registration;
};

}  // namespace detail

// Waits until `reply` has finished (or was destroyed). Cancelling the token
// aborts the transfer on the next event-loop turn; the reply then finishes with
// QNetworkReply::OperationCanceledError. Never throws: callers read the
// reply's own error.
inline detail::ReplyAwaiter finished(QNetworkReply* reply, CancelToken token = {}) {
    return detail::ReplyAwaiter(reply, std::move(token));
}

// The HTTP status of a finished reply; absent when no whole HTTP answer arrived
// (no connection, time-out, cancellation, a transfer cut short, a proxy or TLS
// failure). Qt also flags HTTP refusals as errors (400 as a protocol error, for
// instance); those still count as answers.
std::optional<int> httpStatus(const QNetworkReply& reply);

// The error means no answer came from the server at all: no connection, the
// host unknown, the connection lost or timed out, no network, a proxy out of
// reach. A redirect refused, a broken answer or a refusal is an answer.
inline bool meansNoAnswer(QNetworkReply::NetworkError error) {
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TimeoutError:
    case E::OperationCanceledError:
    case E::SslHandshakeFailedError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownNetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::UnknownProxyError: return true;
    default: return false;
    }
}

// Why a finished reply brought no answer: its error code and the transport's
// words. Qt ends a transfer that outlived its time-out as cancelled; unless
// the program cancelled it (`cancelled`), that is a time-out and reads so.
struct NoAnswer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString description;
};
NoAnswer noAnswer(const QNetworkReply& reply, bool cancelled = false);

// A reply its caller owns: deleted on the next event-loop turn once the owner
// lets it go, since a reply may still be delivering a signal.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// ---- requests under the program's rules ----------------------------------------------
//
// Every client sends through these, so that no server is trusted further than
// its own answer: a redirect is followed only where ServerAddress::
// mayFollowRedirect() allows (its own origin, where secrets may travel), and an
// answer is read only up to the most its client expects of a sound one.

// Sends `request` through `network` with `method` (and `body` when given). A
// redirect that the rule does not allow is not followed: the transfer is
// aborted and refusalOf() tells why. With `maxBodyBytes` above 0, an answer
// announced or arriving larger than that is aborted and refused likewise, so it
// never sits whole in memory. The caller owns the reply.
QNetworkReply* send(QNetworkAccessManager& network, const QByteArray& method, QNetworkRequest request,
                    const std::optional<QByteArray>& body = std::nullopt, qint64 maxBodyBytes = 0);

// Why this side would not take the answer of a reply made by send(), for the
// user to read; empty when it took it.
QString refusalOf(const QNetworkReply& reply);

// Waits for the head of the answer to a reply made by send(): until it holds a
// status that is not a redirect under way, or this side refused the answer,
// or the reply ended, went away or `cancel` was cancelled. The callers tell
// which from the reply (refusalOf(), httpStatus()) and the token.
QCoro::Task<> head(QPointer<QNetworkReply> reply, CancelToken cancel);

// A whole answer, or why there is none.
struct Answer {
    // Absent without a whole HTTP answer (see httpStatus()).
    std::optional<int> status;
    // The transport's error and its words; NoError when all went well.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    // Set when this side refused the answer, or would not send the request at
    // all: why. Nothing else is set then.
    QString refusal;
    QByteArray body;
    // As they came, names in their own case.
    QList<QPair<QByteArray, QByteArray>> headers;
};

// Sends as send() does and waits for the whole answer. Cancelling `cancel`
// aborts the transfer (an OperationCanceledError without status). A request
// with an "Authorization" header is not sent at all to an address that may not
// carry secrets (ServerAddress::carriesSecretsSafely). Never throws.
QCoro::Task<Answer> exchange(QNetworkAccessManager& network, QByteArray method, QNetworkRequest request,
                             std::optional<QByteArray> body, qint64 maxBodyBytes, CancelToken cancel = {});

// `bytes` as the user reads a size limit: "32 MB", "512 KB".
QString sizeText(qint64 bytes);

}  // namespace async

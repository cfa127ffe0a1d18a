#pragma once

#include "Support/AsyncCancel.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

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

}  // namespace async

#include "Support/AsyncNetwork.h"

namespace async {

std::optional<int> httpStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = int(reply.error());
    // 1 to 99: the network layer failed, even after the status line arrived.
    if (!status.isValid() || (error >= 1 && error <= 99)) return std::nullopt;
    return status.toInt();
}

NoAnswer noAnswer(const QNetworkReply& reply, bool cancelled) {
    if (reply.error() == QNetworkReply::OperationCanceledError && !cancelled)
        return {QNetworkReply::TimeoutError, QStringLiteral("The request timed out.")};
    return {reply.error(), reply.errorString()};
}

}  // namespace async

namespace async::detail {

ReplyAwaiter::~ReplyAwaiter() {
    QObject::disconnect(m_finished);
    QObject::disconnect(m_destroyed);
}

void ReplyAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_handle = handle;
    QNetworkReply* reply = m_reply.data();
    m_finished = QObject::connect(reply, &QNetworkReply::finished, reply, [this] { wake(); });
    m_destroyed = QObject::connect(reply, &QObject::destroyed, [this] { wake(); });
    m_registration = m_token.onCancel([reply = m_reply] {
        // Aborting emits finished synchronously; do it from the event loop so the
        // waiting coroutine never resumes inside cancel().
        if (reply)
            QMetaObject::invokeMethod(
                reply.data(),
                [reply] {
                    if (reply && !reply->isFinished()) reply->abort();
                },
                Qt::QueuedConnection);
    });
}

void ReplyAwaiter::wake() {
    if (!m_handle) return;
    QObject::disconnect(m_finished);
    QObject::disconnect(m_destroyed);
    m_registration.reset();
    std::exchange(m_handle, nullptr).resume();
}

void ReplyAwaiter::await_resume() noexcept {}

}  // namespace async::detail

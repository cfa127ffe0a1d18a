#pragma once

// Waiting for a signal, with cancellation.

#include "Support/AsyncCancel.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>

namespace async {

namespace detail {

class SignalAwaiter {
public:
    // Makes the connection that calls `wake` when the awaited signal comes.
    using Connect = std::function<QMetaObject::Connection(std::function<void()> wake)>;

    SignalAwaiter(QObject* sender, Connect connect, CancelToken token)
        : m_sender(sender), m_connect(std::move(connect)), m_token(std::move(token)) {}
    // Moved only before the wait starts (co_await may move it into the frame).
    SignalAwaiter(SignalAwaiter&&) = default;
    SignalAwaiter& operator=(SignalAwaiter&&) = delete;
    ~SignalAwaiter();

    bool await_ready() const noexcept { return !m_sender || m_token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() noexcept {}

private:
    void wake();

    QPointer<QObject> m_sender;
    Connect m_connect;
    CancelToken m_token;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_signal;
    QMetaObject::Connection m_destroyed;
    CancelToken::Registration m_registration;
};

}  // namespace detail

// Waits until `sender` emits `signal`, `sender` is destroyed or `token` is
// cancelled, whichever comes first; the waiting coroutine then resumes on the
// next turn of the event loop, never inside the emission or cancel(). Never throws.
template <class Sender, class... Args>
detail::SignalAwaiter signalled(Sender* sender, void (Sender::*signal)(Args...), CancelToken token = {}) {
    return detail::SignalAwaiter(
        sender,
        [sender, signal](std::function<void()> wake) {
            return QObject::connect(sender, signal, sender, [wake = std::move(wake)] { wake(); });
        },
        std::move(token));
}

}  // namespace async

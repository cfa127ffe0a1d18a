/*
 * Suspends a coroutine until a signal, its sender's destruction or a cancellation calls wake(),
 * which drops the remaining sources and queues a single resumption.
 */
#include "Support/AsyncSignal.h"

#include <QCoreApplication>

namespace async::detail {

// The callbacks capture this awaiter, so a frame destroyed while waiting must take its connections
// along.
SignalAwaiter::~SignalAwaiter() {
    QObject::disconnect(m_signal);
    QObject::disconnect(m_destroyed);
}

void SignalAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_handle = handle;
    m_signal = m_connect([this] { wake(); });
    m_destroyed = QObject::connect(m_sender.data(), &QObject::destroyed, [this] { wake(); });
    m_registration = m_token.onCancel([this] { wake(); });
}

void SignalAwaiter::wake() {
    if (!m_handle) return;
    QObject::disconnect(m_signal);
    QObject::disconnect(m_destroyed);
    m_registration.reset();
    // From the event loop: whoever emitted or cancelled finishes first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle = std::exchange(m_handle, nullptr)] { handle.resume(); },
        Qt::QueuedConnection);
}

}  // namespace async::detail

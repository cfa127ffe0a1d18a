#pragma once

#include "Support/AsyncCancel.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace async {

// Resumes a waiting coroutine after the first of the given signals, or after
// the token is cancelled. The resumption always comes from the event loop,
// never from inside whoever emitted or cancelled. Connect with on(), then
// co_await signalled(); the connections end with this object.
class SignalWait {
    struct State {
        std::coroutine_handle<> handle;
        bool fired = false;
        std::vector<QMetaObject::Connection> connections;
        async::CancelToken::Registration registration;

        void disconnectAll() {
            for (const auto& c : connections) QObject::disconnect(c);
            connections.clear();
            registration.reset();
        }
    };

    static void fire(const std::weak_ptr<State>& weak) {
        const auto state = weak.lock();
        if (!state || state->fired) return;
        state->fired = true;
        state->disconnectAll();
        if (!state->handle) return;  // not suspended yet: await_ready sees `fired`
        QTimer::singleShot(0, [weak] {
            if (const auto s = weak.lock(); s && s->handle) std::exchange(s->handle, nullptr).resume();
        });
    }

public:
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, async::CancelToken token)
            : m_state(std::move(state)), m_token(std::move(token)) {}
        bool await_ready() const noexcept { return m_state->fired || m_token.isCancelled(); }
        void await_suspend(std::coroutine_handle<> handle) {
            m_state->handle = handle;
            std::weak_ptr<State> weak = m_state;
            m_state->registration = m_token.onCancel([weak] { fire(weak); });
        }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<State> m_state;
        async::CancelToken m_token;
    };

    explicit SignalWait(async::CancelToken token) : m_state(std::make_shared<State>()), m_token(std::move(token)) {}
    SignalWait(const SignalWait&) = delete;
    SignalWait& operator=(const SignalWait&) = delete;
    ~SignalWait() { m_state->disconnectAll(); }

    template <class Sender, class Signal>
    SignalWait& on(Sender* sender, Signal signal) {
        std::weak_ptr<State> weak = m_state;
        m_state->connections.push_back(QObject::connect(sender, signal, [weak] { fire(weak); }));
        return *this;
    }

    Awaiter signalled() const { return Awaiter(m_state, m_token); }

private:
    std::shared_ptr<State> m_state;
    async::CancelToken m_token;
};

}  // namespace async

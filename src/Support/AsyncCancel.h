#pragma once

#include "Support/ServiceError.h"

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>

// Cooperative cancellation for coroutines. QCoro tasks cannot be stopped from
// outside, so long waits (sleeps, network replies) take a token and give up
// when it is cancelled.
//
// A token and its copies share one state; any holder may cancel it. Tokens are
// used on one thread (the thread that runs the coroutines waiting on them).
namespace async {

// Thrown out of a wait whose token was cancelled.
class Cancelled : public ServiceError {
public:
    Cancelled() { setWhatFromMessage(); }
    QString message() const override { return QStringLiteral("the operation was cancelled"); }
    bool isCancellation() const override { return true; }
};

class CancelToken {
    struct State;

public:
    // Unregisters its callback when destroyed. Move-only.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        void reset();

    private:
        friend class CancelToken;
        Registration(std::weak_ptr<State> state, quint64 id) : m_state(std::move(state)), m_id(id) {}
        std::weak_ptr<State> m_state;
        quint64 m_id = 0;
    };

    // A new token that nobody has cancelled.
    CancelToken();

    // Marks the token cancelled and runs the registered callbacks once, in the
    // order they were registered. Later calls do nothing.
    void cancel() const;
    bool isCancelled() const;
    // Throws Cancelled when the token is cancelled.
    void throwIfCancelled() const;

    // Runs `callback` when the token is cancelled; at once when it already is.
    // The callback stays registered while the returned registration lives.
    [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

    // Same state.
    bool operator==(const CancelToken& other) const { return m_state == other.m_state; }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace async

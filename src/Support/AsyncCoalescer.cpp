/*
 * Runs the caller's work in a detached loop that goes round again when a request came in during
 * the run. The object, the loop and the idle waiters share one state, so the loop can finish its
 * run and wake the waiters after the object is gone.
 */
#include "Support/AsyncCoalescer.h"

#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <utility>

namespace async {

Coalescer::Coalescer(Work work) : m_state(std::make_shared<State>()) { m_state->work = std::move(work); }

Coalescer::~Coalescer() { m_state->alive = false; }

void Coalescer::request() {
    if (m_state->running) {
        m_state->again = true;
        return;
    }
    m_state->running = true;
    detach(loop(m_state), lcAsync, QStringLiteral("Coalesced work"));
}

bool Coalescer::isRunning() const { return m_state->running; }

bool Coalescer::isAgainPending() const { return m_state->again; }

QCoro::Task<> Coalescer::idle() { co_await IdleAwaiter(m_state); }

QCoro::Task<> Coalescer::loop(std::shared_ptr<State> state) {
    // The work function stays alive in `state` for the whole loop.
    do {
        // Cleared before the run, not after it, or a request made while the work is going on would
        // be lost.
        state->again = false;
        try {
            co_await state->work();
        } catch (...) {
            // The next request runs the work again.
            reportUnobservedFailure(lcAsync, QStringLiteral("Coalesced work"), std::current_exception());
        }
    } while (state->again && state->alive);
    state->again = false;
    state->running = false;
    // The list is detached and `running` already false, so a resumed waiter may call request() or
    // idle() without changing the list being walked.
    auto waiters = std::exchange(state->idleWaiters, {});
    for (auto handle : waiters) handle.resume();
}

}  // namespace async

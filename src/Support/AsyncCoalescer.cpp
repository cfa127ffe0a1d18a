#include "Support/AsyncCoalescer.h"

#include <QtDebug>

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
    loop(m_state);
}

bool Coalescer::isRunning() const { return m_state->running; }

bool Coalescer::isAgainPending() const { return m_state->again; }

QCoro::Task<> Coalescer::idle() { co_await IdleAwaiter(m_state); }

QCoro::Task<> Coalescer::loop(std::shared_ptr<State> state) {
    // The work function stays alive in `state` for the whole loop.
    do {
        state->again = false;
        try {
            co_await state->work();
        } catch (const std::exception& e) {
            qWarning("Coalesced work failed: %s", e.what());
        } catch (...) {
            qWarning("Coalesced work failed");
        }
    } while (state->again && state->alive);
    state->again = false;
    state->running = false;
    auto waiters = std::exchange(state->idleWaiters, {});
    for (auto handle : waiters) handle.resume();
}

}  // namespace async

/*
 * Runs the last scheduled work after its delay, in a detached coroutine with its own token and
 * generation number. Cancelling the token ends a run that is still sleeping; a run already working
 * stops only if its work heeds the token. The state is shared because a run may end after the
 * object is gone.
 */
#include "Support/AsyncDebouncer.h"

#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

namespace async {

Debouncer::Debouncer(Clock& clock) : m_clock(clock), m_state(std::make_shared<State>()) {}

Debouncer::~Debouncer() { cancel(); }

void Debouncer::schedule(std::chrono::milliseconds delay, Work work) {
    m_token.cancel();
    m_token = CancelToken();
    const quint64 generation = ++m_state->generation;
    m_state->pending = true;
    detach(run(m_state, generation, m_token, delay, std::move(work), &m_clock), lcAsync,
           QStringLiteral("Debounced work"));
}

void Debouncer::cancel() {
    m_token.cancel();
    ++m_state->generation;
    m_state->pending = false;
}

bool Debouncer::isPending() const { return m_state->pending; }

QCoro::Task<> Debouncer::run(std::shared_ptr<State> state, quint64 generation, CancelToken token,
                             std::chrono::milliseconds delay, Work work, Clock* clock) {
    try {
        co_await sleep(delay, token, *clock);
        co_await work(token);
    } catch (const Cancelled&) {
        // Replaced or cancelled: the newer run (if any) does the work.
    } catch (...) {
        reportUnobservedFailure(lcAsync, QStringLiteral("Debounced work"), std::current_exception());
    }
    // A replaced run can end after its successor has begun: run 1, finding the generation at 2,
    // must leave `pending` alone, since it now speaks for run 2.
    if (state->generation == generation) state->pending = false;
}

}  // namespace async

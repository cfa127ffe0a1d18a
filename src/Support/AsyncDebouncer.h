#pragma once

#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// Debounced work: each schedule() cancels the pending (or running) run and
// starts a new one after its delay, so a burst of requests does the work once,
// after the last of them.
namespace async {

class Debouncer {
public:
    // The work gets the run's token; it is cancelled when the run is replaced,
    // cancelled, or the debouncer is destroyed.
    using Work = std::function<QCoro::Task<>(CancelToken)>;

    // The clock must outlive the debouncer's runs.
    explicit Debouncer(Clock& clock = Clock::system());
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // Cancels the current run and runs `work` after `delay` unless replaced or cancelled first.
    void schedule(std::chrono::milliseconds delay, Work work);
    // Cancels the current run, waiting or working.
    void cancel();
    // A run is waiting for its delay or working.
    bool isPending() const;

private:
    struct State {
        quint64 generation = 0;
        bool pending = false;
    };

    static QCoro::Task<> run(std::shared_ptr<State> state, quint64 generation, CancelToken token,
                             std::chrono::milliseconds delay, Work work, Clock* clock);

    Clock& m_clock;
    std::shared_ptr<State> m_state;
    CancelToken m_token;
};

}  // namespace async

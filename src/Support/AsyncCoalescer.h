#pragma once

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

// Coalesced background work: one run at a time plus an "again" flag. A request
// while a run is in progress sets the flag; when the run ends with the flag set,
// the flag is cleared and the work runs once more. Any number of requests
// during a run therefore cause exactly one more run.
namespace async {

class Coalescer {
public:
    using Work = std::function<QCoro::Task<>()>;

    explicit Coalescer(Work work);
    // Stops after the run in progress; the work is not started again.
    ~Coalescer();
    Coalescer(const Coalescer&) = delete;
    Coalescer& operator=(const Coalescer&) = delete;

    // Starts a run, or asks for one more after the run in progress.
    void request();
    bool isRunning() const;
    // One more run has been asked for during the current one.
    bool isAgainPending() const;

    // Completes when no run is in progress (at once when idle).
    QCoro::Task<> idle();

private:
    struct State {
        Work work;
        bool running = false;
        bool again = false;
        bool alive = true;
        std::vector<std::coroutine_handle<>> idleWaiters;
    };

    class IdleAwaiter {
    public:
        explicit IdleAwaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return !m_state->running; }
        void await_suspend(std::coroutine_handle<> handle) { m_state->idleWaiters.push_back(handle); }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<State> m_state;
    };

    static QCoro::Task<> loop(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

}  // namespace async

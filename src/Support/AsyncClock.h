#pragma once

#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

// Time as the program's services see it: the current time and one-shot timers.
// Services take a Clock so tests can drive time with a ManualClock instead of
// waiting for it.
namespace async {

class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // The current time, in UTC.
    virtual QDateTime now() const = 0;
    // Time passed since a fixed point of this clock, unaffected by setting the
    // wall clock; time the machine sleeps counts. Durations are measured with this.
    virtual std::chrono::milliseconds elapsed() const = 0;
    // Calls `fire` once, `delay` from now, on the calling thread. Returns an id for stopTimer.
    // Timers count elapsed time, so setting the wall clock moves none of them.
    virtual TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    // The same for a timer that must fire within a few milliseconds of its time
    // even when the delay is long (a timer may otherwise be moved by a few percent
    // of its delay, to share a wake-up with others).
    virtual TimerId startPreciseTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
        return startTimer(delay, std::move(fire));
    }
    // Forgets a timer that has not fired; unknown or fired ids are ignored.
    virtual void stopTimer(TimerId id) = 0;

    // The wall clock with Qt timers, shared by the whole process.
    static Clock& system();
};

// Wall-clock time and QTimer-based timers on the event loop of the calling thread.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    // The system's boot-time clock.
    std::chrono::milliseconds elapsed() const override;
    TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> fire) override;
    TimerId startPreciseTimer(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stopTimer(TimerId id) override;

private:
    TimerId start(std::chrono::milliseconds delay, std::function<void()> fire, Qt::TimerType type);

    TimerId m_nextId = 1;
    QHash<TimerId, QPointer<QTimer>> m_timers;
};

// Time that moves only when told to. Timers fire inside advance(), each at its
// own due time, in due order (ties in the order they were started).
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC));

    QDateTime now() const override { return m_now; }
    // Starts at zero; only advance() moves it.
    std::chrono::milliseconds elapsed() const override { return m_elapsed; }
    TimerId startTimer(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stopTimer(TimerId id) override;

    // Moves time forward by `by`, firing every timer that comes due on the way,
    // including timers started by those that fire.
    void advance(std::chrono::milliseconds by);
    // Sets the wall clock without firing anything (a clock change, not time
    // passing): elapsed time and the timers stay where they are.
    void setNow(const QDateTime& now) { m_now = now.toUTC(); }
    // Timers started and not yet fired or stopped.
    int pendingTimers() const { return int(m_timers.size()); }
    // How long until the earliest pending timer fires; absent when none is pending.
    std::optional<std::chrono::milliseconds> nextTimerIn() const;

private:
    struct Entry {
        TimerId id;
        // In elapsed time.
        std::chrono::milliseconds due;
        std::function<void()> fire;
    };
    QDateTime m_now;
    std::chrono::milliseconds m_elapsed{0};
    TimerId m_nextId = 1;
    std::vector<Entry> m_timers;
};

namespace detail {

class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, std::chrono::milliseconds delay, CancelToken token)
        : m_clock(clock), m_delay(delay), m_token(std::move(token)) {}

    bool await_ready() const noexcept { return m_token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    Clock& m_clock;
    std::chrono::milliseconds m_delay;
    CancelToken m_token;
    Clock::TimerId m_timer = 0;
    CancelToken::Registration m_registration;
    std::coroutine_handle<> m_handle;
};

}  // namespace detail

// Waits `delay` on `clock`. Throws Cancelled when the token is or becomes
// cancelled; the waiting coroutine then resumes on the next event-loop turn,
// never inside the cancel() call. The clock must outlive the wait.
inline detail::SleepAwaiter sleep(std::chrono::milliseconds delay, CancelToken token = {},
                                  Clock& clock = Clock::system()) {
    return detail::SleepAwaiter(clock, delay, std::move(token));
}

}  // namespace async

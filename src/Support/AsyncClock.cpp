/*
 * Supplies the real clock, the hand-driven clock and the awaiter behind sleep(). Both clocks
 * number their timers from 1 and forget a one-shot timer before calling its function, so that
 * function may start or stop timers itself. The awaiter sets a clock timer against a cancel
 * callback, and whichever comes first withdraws the other.
 */
#include "Support/AsyncClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace async {

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

// ---- SystemClock -------------------------------------------------------------

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

std::chrono::milliseconds SystemClock::elapsed() const {
    timespec ts{};
    // CLOCK_BOOTTIME goes on while the machine is suspended; CLOCK_MONOTONIC does not.
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::chrono::milliseconds(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

Clock::TimerId SystemClock::startTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
    // Qt may shift a coarse timer by up to 5 percent to share wake-ups: 3 s on a delay of 60 s.
    // Delays under 2 s are kept precise.
    return start(delay, std::move(fire), delay < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer);
}

Clock::TimerId SystemClock::startPreciseTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
    return start(delay, std::move(fire), Qt::PreciseTimer);
}

Clock::TimerId SystemClock::start(std::chrono::milliseconds delay, std::function<void()> fire, Qt::TimerType type) {
    const TimerId id = m_nextId++;
    // Parented to nothing: the timer lives on the calling thread and deletes itself.
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(type);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fire = std::move(fire)] {
        m_timers.remove(id);
        // The timer is still emitting its signal here, so its deletion is left to the event loop.
        timer->deleteLater();
        fire();
    });
    m_timers.insert(id, timer);
    timer->start(std::max(delay, std::chrono::milliseconds(0)));
    return id;
}

void SystemClock::stopTimer(TimerId id) {
    // take() gives a null pointer for an unknown or fired id, and the QPointer is null too when
    // the timer has been deleted, so both cases fall through.
    const QPointer<QTimer> timer = m_timers.take(id);
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
}

// ---- ManualClock -------------------------------------------------------------

ManualClock::ManualClock(QDateTime start) : m_now(start.toUTC()) {}

Clock::TimerId ManualClock::startTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
    const TimerId id = m_nextId++;
    // The due time is fixed in elapsed time: 500 ms asked for at 2000 is due at 2500, whatever
    // setNow() does later. A negative delay counts as zero and fires in the next advance(), even
    // advance(0).
    m_timers.push_back({id, m_elapsed + std::max(delay, std::chrono::milliseconds(0)), std::move(fire)});
    return id;
}

std::optional<std::chrono::milliseconds> ManualClock::nextTimerIn() const {
    if (m_timers.empty()) return std::nullopt;
    const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                       [](const Entry& a, const Entry& b) { return a.due < b.due; });
    return next->due - m_elapsed;
}

void ManualClock::stopTimer(TimerId id) {
    std::erase_if(m_timers, [id](const Entry& e) { return e.id == id; });
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const std::chrono::milliseconds target = m_elapsed + std::max(by, std::chrono::milliseconds(0));
    // The wall clock moves with elapsed time, from wherever setNow() put it.
    const auto moveTo = [this](std::chrono::milliseconds to) {
        // A timer's function may itself call advance() and carry time past the outer target; time
        // then stays where it is instead of going back.
        if (to <= m_elapsed) return;
        m_now = m_now.addMSecs((to - m_elapsed).count());
        m_elapsed = to;
    };
    for (;;) {
        // Earliest due timer; ids break ties, so timers started first fire first.
        auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
        if (next == m_timers.end() || next->due > target) break;
        // Moved out and erased before it fires, because the function may add or remove timers and
        // so invalidate `next` and the entry it points to.
        Entry entry = std::move(*next);
        m_timers.erase(next);
        // Time stands at the timer's own due time while it fires. In advance(100) from zero, a
        // timer due at 30 that starts another of 50 ms gets that one fired at 80, within the same
        // call.
        moveTo(entry.due);
        entry.fire();
    }
    moveTo(target);
}

// ---- sleep -------------------------------------------------------------------

namespace detail {

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_handle = handle;
    m_timer = m_clock.startTimer(m_delay, [this] {
        // Must come before the resume: the coroutine may run on and destroy this awaiter, so no
        // member may be touched afterwards.
        m_registration.reset();
        m_handle.resume();
    });
    m_registration = m_token.onCancel([this] {
        m_clock.stopTimer(m_timer);
        // Resume from the event loop, not from inside whoever called cancel().
        QTimer::singleShot(0, [handle = m_handle] { handle.resume(); });
    });
}

// Reached after the timer, after a cancel during the wait, and without suspending when the token
// was cancelled beforehand. The token's flag alone decides whether the wait throws.
void SleepAwaiter::await_resume() const { m_token.throwIfCancelled(); }

}  // namespace detail

}  // namespace async

#include "Support/AsyncClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace async {

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

// ---- SystemClock -------------------------------------------------------------

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

Clock::TimerId SystemClock::startTimer(std::chrono::milliseconds delay, std::function<void()> fire) {
    const TimerId id = m_nextId++;
    // Parented to nothing: the timer lives on the calling thread and deletes itself.
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(delay < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fire = std::move(fire)] {
        m_timers.remove(id);
        timer->deleteLater();
        fire();
    });
    m_timers.insert(id, timer);
    timer->start(std::max(delay, std::chrono::milliseconds(0)));
    return id;
}

void SystemClock::stopTimer(TimerId id) {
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
    m_timers.push_back({id, m_now.addMSecs(std::max<qint64>(delay.count(), 0)), std::move(fire)});
    return id;
}

void ManualClock::stopTimer(TimerId id) {
    std::erase_if(m_timers, [id](const Entry& e) { return e.id == id; });
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const QDateTime target = m_now.addMSecs(std::max<qint64>(by.count(), 0));
    for (;;) {
        // Earliest due timer; ids break ties, so timers started first fire first.
        auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
        if (next == m_timers.end() || next->due > target) break;
        Entry entry = std::move(*next);
        m_timers.erase(next);
        if (entry.due > m_now) m_now = entry.due;
        entry.fire();
    }
    m_now = target;
}

// ---- sleep -------------------------------------------------------------------

namespace detail {

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_handle = handle;
    m_timer = m_clock.startTimer(m_delay, [this] {
        m_registration.reset();
        m_handle.resume();
    });
    m_registration = m_token.onCancel([this] {
        m_clock.stopTimer(m_timer);
        // Resume from the event loop, not from inside whoever called cancel().
        QTimer::singleShot(0, [handle = m_handle] { handle.resume(); });
    });
}

void SleepAwaiter::await_resume() const { m_token.throwIfCancelled(); }

}  // namespace detail

}  // namespace async

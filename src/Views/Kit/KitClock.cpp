/*
 * Hands out frames from one shared timer to the tickers that need them, and supplies the time they
 * draw with. A ticker attaches itself when it is running, visible and in an active window, and
 * detaches when one of these ends; the timer runs while the set of tickers is not empty. With a
 * hand-set time the timer stays off and advance() delivers the frames instead. Click counting
 * reads the same clock, so it follows hand-driven time too.
 */
#include "Views/Kit/KitClock.h"

#include "Support/Kit/Controls.h"
#include "Support/Kit/Indicators.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>

KitClock& KitClock::instance() {
    static KitClock* clock = new KitClock;  // lives as long as the process
    return *clock;
}

KitClock::KitClock() {
    m_monotonic.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kit::Indicators::kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &KitClock::deliver);
}

double KitClock::now() const {
    if (m_manualNow) return *m_manualNow;
    return kit::Indicators::referenceSeconds(QDateTime::currentMSecsSinceEpoch());
}

qint64 KitClock::elapsedMs() const { return m_manualNow ? m_manualElapsed : m_monotonic.elapsed(); }

void KitClock::setManual(std::optional<double> referenceSeconds) {
    // Entering manual mode freezes the monotonic time where it stands, so it does not jump.
    // Setting another manual time later moves now() but leaves elapsedMs() alone.
    if (referenceSeconds && !m_manualNow) m_manualElapsed = m_monotonic.elapsed();
    m_manualNow = referenceSeconds;
    updateTimer();
}

void KitClock::advance(double seconds) {
    if (!m_manualNow) return;
    *m_manualNow += seconds;
    // Both times move together: 0.25 seconds adds 250 here, with fractions of a millisecond cut
    // off.
    m_manualElapsed += qint64(seconds * 1000.0);
    // With no ticker attached the time still moves, but no frame is counted or signalled.
    if (isTicking()) deliver();
}

void KitClock::setWindowsActiveOverride(std::optional<bool> active) {
    if (active == m_windowsActive) return;
    m_windowsActive = active;
    emit windowsActiveOverrideChanged();
}

void KitClock::attach(FrameTicker* ticker) {
    const bool was = isTicking();
    m_tickers.insert(ticker);
    // Signalled for the first ticker in and the last one out; attaching a second leaves the state
    // as it was.
    if (was != isTicking()) emit tickingChanged();
    updateTimer();
}

void KitClock::detach(FrameTicker* ticker) {
    const bool was = isTicking();
    m_tickers.remove(ticker);
    if (was != isTicking()) emit tickingChanged();
    updateTimer();
}

void KitClock::deliver() {
    ++m_frames;
    const double t = now();
    // A ticker may detach while frames are handed out.
    const auto tickers = m_tickers;
    // The loop runs over a copy, so one that attaches meanwhile waits for the next frame.
    for (FrameTicker* ticker : tickers)
        if (m_tickers.contains(ticker)) ticker->onFrame(t);
    emit frame(t);
}

void KitClock::updateTimer() {
    const bool wanted = isTicking() && !m_manualNow;
    if (wanted && !m_timer.isActive()) m_timer.start();
    else if (!wanted && m_timer.isActive()) m_timer.stop();
}

FrameTicker::FrameTicker(QQuickItem* parent) : QQuickItem(parent), m_time(KitClock::instance().now()) {
    connect(&KitClock::instance(), &KitClock::windowsActiveOverrideChanged, this, &FrameTicker::update);
}

// The clock holds plain pointers, so a ticker must leave the set before it is gone. Detaching one
// that was never attached does nothing.
FrameTicker::~FrameTicker() { KitClock::instance().detach(this); }

void FrameTicker::setRunning(bool running) {
    if (running == m_running) return;
    m_running = running;
    emit runningChanged();
    update();
}

void FrameTicker::onFrame(double now) {
    if (now == m_time) return;
    m_time = now;
    emit timeChanged();
}

void FrameTicker::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // The old window's signal is cut first, or its activation would go on waking an item that
        // has moved elsewhere. Out of a window, update() then pauses the ticker.
        disconnect(m_activeConnection);
        m_window = data.window;
        if (m_window) m_activeConnection = connect(m_window, &QWindow::activeChanged, this, &FrameTicker::update);
        update();
    } else if (change == ItemVisibleHasChanged) {
        update();
    }
}

void FrameTicker::update() {
    // Without a window the ticker stays paused, even when the override says windows are active.
    const bool windowActive = m_window && KitClock::instance().windowsActiveOverride().value_or(m_window->isActive());
    const bool ticking = m_running && isVisible() && windowActive;
    if (ticking == m_ticking) return;
    m_ticking = ticking;
    if (ticking) {
        // Resume in phase with the clock, not where it stopped.
        onFrame(KitClock::instance().now());
        KitClock::instance().attach(this);
    } else {
        KitClock::instance().detach(this);
    }
    emit tickingChanged();
}

bool ClickCounterEngine::click() {
    const auto interval = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // On a hand-driven clock, two clicks with no advance() between them are zero milliseconds
    // apart.
    return m_counter.click(std::chrono::milliseconds(KitClock::instance().elapsedMs()), interval) ==
           kit::ClickCounter::Click::second;
}

bool RoundedMask::contains(const QPointF& point) const {
    // With no target, or once it has been destroyed, each point misses.
    if (!m_target) return false;
    return kit::roundedRectContains(m_target->size(), m_radius, point);
}

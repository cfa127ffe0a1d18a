/*
 * Replaces the window's renderer after a period without frames. Each swapped frame is counted by
 * the policy and restarts the single-shot timer; when that runs out, rested() asks the policy for
 * the due time and either waits for the remainder or renews. The renewal's callback resets the
 * policy, which closes the cycle.
 */
#include "Views/Main/RestRenewal.h"

#include "Views/Main/MainWindowModel.h"
#include "Views/Main/RendererRenewal.h"

#include <QQuickWindow>

#include <algorithm>

RestRenewalPolicy::RestRenewalPolicy(Clock::time_point start, std::chrono::milliseconds rest,
                                     std::chrono::milliseconds spacing, int busyFrames)
    : m_rest(rest), m_spacing(spacing), m_busyFrames(busyFrames), m_lastFrame(start), m_lastRenewal(start) {}

void RestRenewalPolicy::frameShown(Clock::time_point now) {
    ++m_frames;
    m_lastFrame = now;
}

// Clears the count with the renewal's own frame in it, which would otherwise make another renewal
// due.
void RestRenewalPolicy::renewed(Clock::time_point now) {
    m_frames = 0;
    m_lastFrame = now;
    m_lastRenewal = now;
}

std::optional<RestRenewalPolicy::Clock::time_point> RestRenewalPolicy::dueAt() const {
    if (m_frames == 0) return std::nullopt;
    const Clock::time_point rested = m_lastFrame + m_rest;
    // With the default spans, 5 frames ending 10 s after the last renewal are due at 3 min, since
    // the spacing outlasts the rest; 30 frames are due at 30 s.
    return m_frames >= m_busyFrames ? rested : std::max(rested, m_lastRenewal + m_spacing);
}

bool RestRenewalPolicy::due(Clock::time_point now) const {
    const std::optional<Clock::time_point> at = dueAt();
    return at && now >= *at;
}

RestRenewal::RestRenewal(QObject* parent)
    : RestRenewal(RestRenewalPolicy::kRest, RestRenewalPolicy::kSpacing, RestRenewalPolicy::kBusyFrames, parent) {}

RestRenewal::RestRenewal(std::chrono::milliseconds rest, std::chrono::milliseconds spacing, int busyFrames,
                         QObject* parent)
    : QObject(parent), m_policy(RestRenewalPolicy::Clock::now(), rest, spacing, busyFrames) {
    m_rest.setSingleShot(true);
    m_rest.setInterval(rest);
    // A coarse timer may fire before the rest is over.
    m_rest.setTimerType(Qt::PreciseTimer);
    connect(&m_rest, &QTimer::timeout, this, &RestRenewal::rested);
}

void RestRenewal::setWindow(QQuickWindow* window) {
    if (window == m_window) return;
    disconnect(m_frames);
    m_rest.stop();
    m_window = window;
    // Swapped on the render thread; counted here.
    if (m_window)
        m_frames = connect(m_window, &QQuickWindow::frameSwapped, this, &RestRenewal::frameShown, Qt::QueuedConnection);
    emit windowChanged();
}

void RestRenewal::frameShown() {
    m_policy.frameShown(RestRenewalPolicy::Clock::now());
    // Frames during a renewal are counted but start no timer, so a second renewal cannot begin
    // before the first is done.
    if (!m_renewing) m_rest.start(m_policy.rest());
}

void RestRenewal::rested() {
    // No timer is set for a window off screen; its next frame starts one.
    if (!m_window || !m_window->isExposed()) return;
    const std::optional<RestRenewalPolicy::Clock::time_point> at = m_policy.dueAt();
    if (!at) return;
    if (const auto now = RestRenewalPolicy::Clock::now(); now < *at) {
        // Rested, but the last renewal was too recent: wait for the spacing, unless a frame comes first.
        m_rest.start(std::chrono::ceil<std::chrono::milliseconds>(*at - now));
        return;
    }
    m_renewing = true;
    RendererRenewal::renew(*m_window, [this, guard = QPointer<RestRenewal>(this)] {
        // The callback is tied to the window, which may outlive this object.
        if (!guard) return;
        m_renewing = false;
        m_policy.renewed(RestRenewalPolicy::Clock::now());
        // The old pool's buffers are free now; give their pages back.
        MainWindowModel::trimHeap();
        emit renewed();
    });
}

/*
 * Computes the wave geometry of a rising liquid and steps a start-up cover through its entrance,
 * fill and exit. The free functions depend on their arguments alone, while the class holds the
 * state and announces changes through a callback. run() schedules the entrance; once it has
 * assembled, considerLeaving() or the patience timer starts the top-up, which leads to depart()
 * and then the finished callback. The level is computed from stored start times, so no timer has
 * to advance it.
 */
#include "Views/Main/SignIn/WelcomeCurtain.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace ob {

namespace {

double surfaceY(const QRectF& rect, double level) {
    // Over the last 8 % the surface is lifted up to 5 units more, so that at level 1 its waves
    // clear the top edge: 0.96 lifts by 2.5.
    const double lift = 5 * std::max(0.0, (level - 0.92) / 0.08);
    return rect.bottom() - level * rect.height() - lift;
}

}  // namespace

QList<QPointF> liquidSurface(const QRectF& rect, double level, double phase, double amplitude) {
    if (level <= 0.001) return {};
    const double top = surfaceY(rect, level);
    // Waves keep their full height up to level 0.75, then flatten linearly: at 0.9 a height of 3.2
    // becomes 1.28.
    const double a = amplitude * std::min(4 * (1 - level), 1.0);
    QList<QPointF> points;
    points.reserve(49);
    for (int i = 0; i <= 48; ++i) {
        const double f = i / 48.0;
        const double s = f * std::numbers::pi;
        // Dividing by 1.45, the sum of the two weights, keeps the offset within the amplitude.
        const double y = top + a * (std::sin(phase + 2.1 * s) + 0.45 * std::sin(3.4 * s - 0.6 * phase)) / 1.45;
        points << QPointF(rect.left() + rect.width() * f, y);
    }
    return points;
}

QList<QPointF> liquidFill(const QRectF& rect, double level, double phase, double amplitude) {
    const QList<QPointF> surface = liquidSurface(rect, level, phase, amplitude);
    if (surface.isEmpty()) return {};
    QList<QPointF> body;
    body.reserve(surface.size() + 2);
    // Runs bottom left, along the surface, then bottom right, so closing the shape draws the
    // bottom edge.
    body << QPointF(rect.left(), rect.bottom()) << surface << QPointF(rect.right(), rect.bottom());
    return body;
}

double liquidPhase(double secondsSince2001) { return 2.4 * secondsSince2001; }

double meniscusOpacity(double level) {
    if (level <= 0.001) return 0;
    return std::clamp((1 - level) / 0.18, 0.0, 1.0);
}

WelcomeCurtain::WelcomeCurtain(async::Clock& clock, std::function<void()> changed, std::function<void()> finished)
    : m_clock(clock), m_changed(std::move(changed)), m_finished(std::move(finished)) {}

// Pending timers hold this flag weakly, so a step that fires later does nothing instead of
// touching the destroyed object.
WelcomeCurtain::~WelcomeCurtain() { *m_alive = false; }

double WelcomeCurtain::seconds() const { return double(m_clock.elapsed().count()) / 1000.0; }

void WelcomeCurtain::after(double seconds, std::function<void()> step) {
    // Scheduled steps are never cancelled: each checks the state when it runs.
    std::weak_ptr<bool> alive = m_alive;
    m_clock.startTimer(std::chrono::milliseconds(std::llround(seconds * 1000)), [alive, step = std::move(step)] {
        if (const auto a = alive.lock(); a && *a) step();
    });
}

// Before run() this only stores the value; the assembled step evaluates it later.
void WelcomeCurtain::setWaitsForData(bool waits) {
    if (waits == m_waitsForData) return;
    m_waitsForData = waits;
    changed();
    if (m_running) considerLeaving();
}

void WelcomeCurtain::setIsReady(bool ready) {
    if (ready == m_isReady) return;
    m_isReady = ready;
    changed();
    if (m_running) considerLeaving();
}

void WelcomeCurtain::run(bool reduceMotion) {
    if (m_running) return;
    m_running = true;
    m_reduceMotion = reduceMotion;
    if (reduceMotion) {
        m_spread = 0;
        m_marksIn = true;
        m_named = true;
        m_assembled = true;
        // Must be set before considerLeaving(), because level() stays 0 without a fill start, even
        // during a top-up.
        m_fillBegan = seconds();
        changed();
        armPatience();
        considerLeaving();
        return;
    }
    m_marksIn = true;
    changed();
    after(kPiecesJoin, [this] {
        m_spread = 0;
        changed();
    });
    after(kImpact, [this] {
        m_impact = true;
        changed();
    });
    after(kNamed, [this] {
        m_named = true;
        changed();
    });
    after(kImpactEnd, [this] {
        m_impact = false;
        changed();
    });
    after(kFillStarts, [this] {
        if (!m_fillBegan) m_fillBegan = seconds();
        changed();
    });
    after(kAssembled, [this] {
        m_assembled = true;
        changed();
        armPatience();
        considerLeaving();
    });
}

void WelcomeCurtain::considerLeaving() {
    // An input that changes during the top-up neither restarts nor stops it.
    if (!m_assembled || m_departed || m_toppingUpFrom) return;
    if (!m_waitsForData || m_isReady) topUpAndLeave();
}

void WelcomeCurtain::armPatience() {
    after(kPatience, [this] {
        if (!m_departed) topUpAndLeave();
    });
}

void WelcomeCurtain::topUpAndLeave() {
    const double now = seconds();
    // level(now) is evaluated before the assignment, so it still reads the waiting curve and the
    // liquid rises on without a jump.
    m_toppingUpFrom = TopUp{now, level(now)};
    changed();
    // The rise takes 0.4 s of these 0.74 s, which leaves the name full for 0.34 s.
    after(kTopUp, [this] { depart(); });
}

void WelcomeCurtain::depart() {
    if (m_departed) return;
    m_departed = true;
    m_leaving = true;
    changed();
    after(m_reduceMotion ? kFinishAfterFadeReduced : kFinishAfterFade, [this] {
        if (m_finishedCalled) return;
        m_finishedCalled = true;
        if (m_finished) m_finished();
    });
}

double WelcomeCurtain::level() const { return level(seconds()); }

double WelcomeCurtain::level(double t) const {
    if (!m_fillBegan) return 0;
    if (m_toppingUpFrom) {
        const double p = std::clamp((t - m_toppingUpFrom->at) / kTopUpRise, 0.0, 1.0);
        // Cubic ease-out: from level 0.4, halfway through the rise, 0.4 + 0.6 * 0.875 = 0.925.
        return m_toppingUpFrom->level + (1 - m_toppingUpFrom->level) * (1 - std::pow(1 - p, 3));
    }
    // Approaches 0.72 without passing it, however long the wait: about 0.455 after 1.5 s.
    return 0.72 * (1 - std::exp(-(t - *m_fillBegan) / 1.5));
}

QString WelcomeCurtain::accessibleName() const {
    if (m_waitsForData && !m_isReady) return QCoreApplication::translate("WelcomeCurtain", "Loading your calendar");
    return QStringLiteral("Plenwick");
}

}  // namespace ob

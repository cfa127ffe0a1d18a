/*
 * Defines the program's animation curves and the arithmetic behind them. A spring is given by
 * response and damping fraction; from these come constants for a fixed-step recurrence, a duration
 * found by running that recurrence until it rests, and a Bézier spline sampled from the exact
 * solution over that duration. Timing curves carry their control points and seconds directly. The
 * named curves are built on first use and shared by reference. The functions at the end decide how
 * swaps, repeated ambient plays and software-rendered scenes behave.
 */
#include "Support/Kit/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

// Chooses the constants so that the stepped spring of simulateSpringAnimation() meets the
// continuous one at each step, before rounding. For response 0.5, zeta 1 and h 0.016, omega·h is
// about 0.201, which gives damping 0.331 and spring 2.07. Response and h must be above zero, as
// both are divided by.
SpringParameters fitSpringAnimation(double response, double zeta, double h) {
    const double omega = kTwoPi / response;
    // Poles of the recurrence: z² − (2 − c − k·h)·z + (1 − c) = 0.
    // Their product is e^{−2ζωh} and their sum is that of e^{s·h} over the continuous poles.
    const double damping = 1.0 - std::exp(-2.0 * zeta * omega * h);
    double poleSum;
    if (zeta < 1.0) {
        // Below 1 the poles are a complex pair, whose sum is twice the real part.
        poleSum = 2.0 * std::exp(-zeta * omega * h) * std::cos(omega * std::sqrt(1.0 - zeta * zeta) * h);
    } else if (zeta == 1.0) {
        poleSum = 2.0 * std::exp(-omega * h);
    } else {
        // Above 1 there are two real poles, one slow and one fast.
        const double root = omega * std::sqrt(zeta * zeta - 1.0);
        poleSum = std::exp((-zeta * omega + root) * h) + std::exp((-zeta * omega - root) * h);
    }
    return {(2.0 - damping - poleSum) / h, damping, 1.0};
}

// The constants taken straight from the differential equation, a first-order version of the fit.
// The same 0.5, 1 and 0.016 give damping 0.402 and spring 2.53, so the two differ clearly unless
// omega·h is small.
SpringParameters naiveSpringAnimation(double response, double zeta, double h) {
    const double omega = kTwoPi / response;
    return {omega * omega * h, 2.0 * zeta * omega * h, 1.0};
}

double analyticOvershoot(double zeta) {
    // From 1 upwards the spring never passes its target, and the root below would be zero or not a
    // number. A zeta of 0.5 gives about 0.163, so 16 % past the target.
    if (zeta >= 1.0) return 0.0;
    return std::exp(-zeta * std::numbers::pi / std::sqrt(1.0 - zeta * zeta));
}

// The exact position and speed at time t of a spring that starts at 0, at rest, and moves to 1.
// The three branches are the three forms of the solution; the forms on either side of 1 would
// divide by zero at 1 itself, so it has a branch of its own.
SpringPoint springStep(double response, double zeta, double t) {
    const double omega = kTwoPi / response;
    if (zeta < 1.0) {
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        return {1.0 - decay * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t)),
                decay * omega * omega / omegaD * std::sin(omegaD * t)};
    }
    if (zeta == 1.0) {
        const double decay = std::exp(-omega * t);
        return {1.0 - (1.0 + omega * t) * decay, omega * omega * t * decay};
    }
    const double root = omega * std::sqrt(zeta * zeta - 1.0);
    const double r1 = -zeta * omega + root, r2 = -zeta * omega - root;
    const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
    return {1.0 + (r2 * e1 - r1 * e2) / (r1 - r2), r1 * r2 * (e1 - e2) / (r1 - r2)};
}

QVariantList springSpline(double response, double zeta, double seconds, int pieces) {
    // Qt's spline easing keeps room for ten pieces and writes past it for more.
    pieces = std::clamp(pieces, 1, 10);
    // No time to move in: a single straight piece from (0, 0) to (1, 1).
    if (seconds <= 0) return {0.0, 0.0, 1.0, 1.0, 1.0, 1.0};
    QVariantList out;
    out.reserve(6 * pieces);
    // The inner points a little past the thirds of a piece: its progress is then
    // a cubic that rises everywhere, with one real root for every value, which
    // Qt's easing solves reliably (at the thirds that cubic's leading term is
    // zero, and Qt's solver answers nonsense).
    constexpr double reach = 0.35;
    SpringPoint from = springStep(response, zeta, 0.0);
    double u0 = 0;
    for (int i = 1; i <= pieces; ++i) {
        // Short pieces early, where the spring moves most.
        const double u1 = double(i) * i / (double(pieces) * pieces);
        const double h = u1 - u0;
        // The last piece lands on (1, 1) at rest, where the spring is within 0.1 % of it.
        const SpringPoint to = i == pieces ? SpringPoint{1.0, 0.0} : springStep(response, zeta, u1 * seconds);
        // Slopes in progress per unit of progress: the speed times the run's length.
        out << u0 + reach * h << from.value + from.speed * seconds * reach * h << u1 - reach * h
            << to.value - to.speed * seconds * reach * h << u1 << to.value;
        from = to;
        u0 = u1;
    }
    return out;
}

SpringRun simulateContinuousSpring(double response, double zeta, double limit) {
    const double omega = kTwoPi / response;
    const double k = omega * omega, c = 2.0 * zeta * omega;
    // Unit mass pulled towards 1, with the damping against the speed.
    auto accel = [&](double x, double v) { return k * (1.0 - x) - c * v; };
    const double dt = 1e-4;
    double x = 0, v = 0, peak = 0, t = 0;
    SpringRun run;
    while (t < limit) {
        // One classic fourth-order Runge-Kutta step: four slopes, weighted 1, 2, 2, 1.
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + 0.5 * dt * k1v, k2v = accel(x + 0.5 * dt * k1x, v + 0.5 * dt * k1v);
        const double k3x = v + 0.5 * dt * k2v, k3v = accel(x + 0.5 * dt * k2x, v + 0.5 * dt * k2v);
        const double k4x = v + dt * k3v, k4v = accel(x + dt * k3x, v + dt * k3v);
        x += dt / 6.0 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += dt / 6.0 * (k1v + 2 * k2v + 2 * k3v + k4v);
        t += dt;
        peak = std::max(peak, x);
        // Position alone would also pass while the spring shoots through its target, so the speed
        // has to be small too. The run goes on to the limit afterwards, since the final gap is
        // measured there.
        if (!run.stopped && std::abs(1.0 - x) < 1e-3 && std::abs(v) < 1e-3) {
            run.stopped = true;
            run.settledAt = t;
        }
    }
    run.overshoot = std::max(0.0, peak - 1.0);
    run.finalGap = std::abs(1.0 - x);
    if (!run.stopped) run.settledAt = limit;
    return run;
}

SpringRun simulateSpringAnimation(const SpringParameters& p, double from, double to, double epsilon, double limit) {
    const double distance = std::abs(to - from);
    // Lets the overshoot count as positive whichever way the run goes.
    const double direction = to >= from ? 1.0 : -1.0;
    double x = from, v = 0, furthest = 0, t = 0;
    SpringRun run;
    while (t < limit) {
        const double diff = to - x;
        if (p.mass != 1.0) v = v + (p.spring * diff - p.damping * v) / p.mass;
        else v = v + p.spring * diff - p.damping * v;
        // The position uses the speed just updated. fitSpringAnimation() derives its constants for
        // this order, so swapping the two updates would change the motion.
        x += v * kSpringStep;
        t += kSpringStep;
        furthest = std::max(furthest, (x - to) * direction);
        if (std::abs(v) < epsilon && std::abs(to - x) < epsilon) {
            run.stopped = true;
            // Taken before x is set to the target, or the gap would read zero. Gap and overshoot
            // are shares of the distance, and a run from a value to itself reports 0 for both
            // instead of dividing by zero.
            run.finalGap = distance > 0 ? std::abs(to - x) / distance : 0.0;
            x = to;
            break;
        }
    }
    run.settledAt = t;
    run.overshoot = distance > 0 ? furthest / distance : 0.0;
    if (!run.stopped) run.finalGap = distance > 0 ? std::abs(to - x) / distance : 0.0;
    return run;
}

MotionCurve MotionCurve::spring(double response, double dampingFraction, double blendDuration) {
    MotionCurve c;
    c.m_kind = Kind::Spring;
    c.m_response = response;
    c.m_dampingFraction = dampingFraction;
    c.m_blend = blendDuration;
    c.m_fit = fitSpringAnimation(response, dampingFraction);
    // Has to come after the fit: durationMs() simulates m_fit to find the length that the spline
    // is spread over.
    c.m_spline = springSpline(response, dampingFraction, c.durationMs() / 1000.0);
    return c;
}

MotionCurve MotionCurve::interactiveSpring(double response, double dampingFraction, double blendDuration) {
    // The fit, duration and spline are those of a plain spring; the kind is what differs.
    MotionCurve c = spring(response, dampingFraction, blendDuration);
    c.m_kind = Kind::InteractiveSpring;
    return c;
}

MotionCurve MotionCurve::easeOut(double seconds) {
    // The standard ease-out: cubic Bézier (0, 0) (0.58, 1).
    MotionCurve c = timingCurve({0.0, 0.0}, {0.58, 1.0}, seconds);
    c.m_kind = Kind::EaseOut;
    return c;
}

MotionCurve MotionCurve::timingCurve(QPointF c1, QPointF c2, double seconds) {
    MotionCurve c;
    c.m_kind = Kind::TimingCurve;
    c.m_seconds = seconds;
    c.m_c1 = c1;
    c.m_c2 = c2;
    return c;
}

int MotionCurve::durationMs() const {
    // Rounded, not cut, as a product such as seconds times 1000 can land just under a whole
    // number.
    if (!isSpring()) return int(std::lround(m_seconds * 1000.0));
    // Simulated anew on each call, until position and speed are both within 0.001 of rest or the
    // default limit ends the run.
    const SpringRun run = simulateSpringAnimation(m_fit, 0.0, 1.0, 0.001);
    return int(std::lround(run.settledAt * 1000.0));
}

QVariantList MotionCurve::bezierCurve() const {
    if (isSpring()) return m_spline;
    return {m_c1.x(), m_c1.y(), m_c2.x(), m_c2.y(), 1.0, 1.0};
}

// Each curve is a function-local static: built on the first call, in a thread-safe way, and the
// same object afterwards, so namedCurves() can keep its address. For a spring that first call
// includes the simulation and the spline.
#define KIT_CURVE(name, ...)                          \
    const MotionCurve& name() {                       \
        static const MotionCurve value = __VA_ARGS__; \
        return value;                                 \
    }

namespace Motion {
// A lower damping fraction swings further: popIn works out at 0.58 and passes its target by about
// 11 %, bubble at 0.45 by about 21 %.
KIT_CURVE(snappy, MotionCurve::spring(0.2, 0.84))
KIT_CURVE(pop, MotionCurve::spring(0.26, 0.72))
KIT_CURVE(popIn, MotionCurve::spring(0.34, 1.0 - 0.42))
KIT_CURVE(bubble, MotionCurve::spring(0.3, 1.0 - 0.55))
KIT_CURVE(slide, MotionCurve::spring(0.24, 0.94))
KIT_CURVE(follow, MotionCurve::interactiveSpring(0.14, 0.8, 0.25))
KIT_CURVE(press, MotionCurve::easeOut(0.08))
KIT_CURVE(release, MotionCurve::spring(0.3, 1.0 - 0.34))
KIT_CURVE(modeSwitch, MotionCurve::spring(0.34, 1.0 - 0.18))
KIT_CURVE(reveal, MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.55))
KIT_CURVE(panel, MotionCurve::spring(0.29, 0.81))
KIT_CURVE(panelContent, MotionCurve::spring(0.34, 0.72))
KIT_CURVE(hover, MotionCurve::easeOut(0.12))
KIT_CURVE(fade, MotionCurve::easeOut(0.2))
}  // namespace Motion

namespace V8Motion {
// glide has a fraction of exactly 1.0, so it takes the critical branches above and does not
// overshoot.
KIT_CURVE(glide, MotionCurve::spring(0.42, 1.0))
KIT_CURVE(snap, MotionCurve::spring(0.3, 0.88))
KIT_CURVE(land, MotionCurve::spring(0.5, 0.78))
KIT_CURVE(panel, MotionCurve::spring(0.48, 0.96))
KIT_CURVE(exit, MotionCurve::timingCurve({0.4, 0.0}, {1.0, 1.0}, 0.16))
KIT_CURVE(hover, MotionCurve::easeOut(0.14))
KIT_CURVE(reveal, MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.7))
}  // namespace V8Motion

namespace GKMotion {
// By analyticOvershoot(), spring passes its target by about 1 % and bouncy by about 5 %.
KIT_CURVE(spring, MotionCurve::spring(0.32, 0.82))
KIT_CURVE(bouncy, MotionCurve::spring(0.38, 0.68))
KIT_CURVE(press, MotionCurve::spring(0.18, 0.7))
KIT_CURVE(hover, MotionCurve::easeOut(0.12))
}  // namespace GKMotion

namespace KitCurves {
KIT_CURVE(macControlHover, MotionCurve::easeOut(0.13))
KIT_CURVE(growFade, MotionCurve::easeOut(0.18))
KIT_CURVE(burstSettle, MotionCurve::spring(0.3, 0.75))
KIT_CURVE(burstRun, MotionCurve::easeOut(0.55))
KIT_CURVE(sparkleFly, MotionCurve::easeOut(0.5))
KIT_CURVE(burstFade, MotionCurve::easeOut(0.15))
KIT_CURVE(reducedSwap, MotionCurve::easeOut(0.15))
}  // namespace KitCurves

#undef KIT_CURVE

// The first call builds all the curves listed. The entries point to the shared statics, so they
// must not be deleted.
const QList<NamedCurve>& namedCurves() {
    static const QList<NamedCurve> all{
        {"Motion.snappy", &Motion::snappy()},
        {"Motion.pop", &Motion::pop()},
        {"Motion.popIn", &Motion::popIn()},
        {"Motion.bubble", &Motion::bubble()},
        {"Motion.slide", &Motion::slide()},
        {"Motion.follow", &Motion::follow()},
        {"Motion.press", &Motion::press()},
        {"Motion.release", &Motion::release()},
        {"Motion.modeSwitch", &Motion::modeSwitch()},
        {"Motion.reveal", &Motion::reveal()},
        {"Motion.panel", &Motion::panel()},
        {"Motion.panelContent", &Motion::panelContent()},
        {"Motion.hover", &Motion::hover()},
        {"Motion.fade", &Motion::fade()},
        {"V8.Motion.glide", &V8Motion::glide()},
        {"V8.Motion.snap", &V8Motion::snap()},
        {"V8.Motion.land", &V8Motion::land()},
        {"V8.Motion.panel", &V8Motion::panel()},
        {"V8.Motion.exit", &V8Motion::exit()},
        {"V8.Motion.hover", &V8Motion::hover()},
        {"V8.Motion.reveal", &V8Motion::reveal()},
        {"GK.spring", &GKMotion::spring()},
        {"GK.bouncy", &GKMotion::bouncy()},
        {"GK.press", &GKMotion::press()},
        {"GK.hover", &GKMotion::hover()},
        {"KitCurves.macControlHover", &KitCurves::macControlHover()},
        {"KitCurves.growFade", &KitCurves::growFade()},
        {"KitCurves.burstSettle", &KitCurves::burstSettle()},
        {"KitCurves.burstRun", &KitCurves::burstRun()},
        {"KitCurves.sparkleFly", &KitCurves::sparkleFly()},
        {"KitCurves.burstFade", &KitCurves::burstFade()},
        {"KitCurves.reducedSwap", &KitCurves::reducedSwap()},
    };
    return all;
}

SwapTransition v8Swap(bool reduceMotion, Edge edge, double d) {
    SwapTransition t;
    // With reduced motion the edge and the distance are ignored, and the other fields keep their
    // defaults.
    if (reduceMotion) {
        t.fadeOnly = true;
        return t;
    }
    // The new content starts shifted towards the named edge: Leading with d = 12 gives an offset
    // of (-12, 0).
    switch (edge) {
    case Edge::Leading: t.enterOffset = {-d, 0}; break;
    case Edge::Trailing: t.enterOffset = {d, 0}; break;
    case Edge::Top: t.enterOffset = {0, -d}; break;
    case Edge::Bottom: t.enterOffset = {0, d}; break;
    }
    t.enterBlur = 8;
    t.enterOpacity = 0;
    t.removalUsesExitCurve = true;
    return t;
}

double ambientElapsed(double elapsed, double period, int plays) {
    // The negated tests send NaN to 0 as well.
    if (!(elapsed > 0)) return 0;
    if (!(period > 0) || plays <= 0) return 0;
    // Time stops at the end of the last play: 7 seconds with a period of 2 and 3 plays gives 6.
    return std::min(elapsed, period * plays);
}

bool ambientDone(double elapsed, double period, int plays) {
    // Nothing to play counts as finished, matching the 0 that ambientElapsed() gives for the same
    // input.
    if (!(period > 0) || plays <= 0) return true;
    return elapsed >= period * plays;
}

// Three lines give three swaps; a single line has nothing to change to, so it gives none.
int ambientSwaps(int lines) { return lines > 1 ? lines : 0; }

bool softwareScene(bool softwareBackend, const QString& glRenderer) {
    if (softwareBackend) return true;
    // Looks for the names of software rasterisers anywhere in the renderer text, since drivers add
    // details around them. An empty text matches none.
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (glRenderer.contains(QLatin1StringView(rasteriser), Qt::CaseInsensitive)) return true;
    return false;
}

bool stillTicks(bool reduceMotion, bool softwareScene) { return reduceMotion || softwareScene; }

// Reduced motion is accepted but has no effect here, unlike in stillTicks().
bool arrivalsAtOnce(bool /*reduceMotion*/, bool softwareScene) { return softwareScene; }

}  // namespace kit

/*
 * Maps a clock time to scale, opacity and shift without keeping any state between calls. Times are
 * divided into cycles of the period, and the wave functions work on that count.
 */
#include "Support/Kit/Indicators.h"

#include <cmath>
#include <numbers>

namespace kit::Indicators {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr qint64 kReferenceEpoch = 978307200;

// t ÷ period, or 0 when the period cannot divide.
double cycles(double t, double period) {
    // The negated test also rejects a NaN period.
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(t)) return 0.0;
    return t / period;
}
}  // namespace

double referenceSeconds(qint64 msecsSinceEpoch) { return double(msecsSinceEpoch - kReferenceEpoch * 1000) / 1000.0; }

Look pulseDot(double t, double period, int index, bool active) {
    if (!active) return {0.8, 0.4};
    const double c = cycles(t, period);
    // Brings the sine into 0 to 1: dot 0 at time 0 has w = 0.5, so scale 0.81 and opacity 0.675.
    const double w = (std::sin(kTwoPi * (c - 0.18 * index)) + 1.0) / 2.0;
    return {0.62 + 0.38 * w, 0.35 + 0.65 * w};
}

double shuttlePhase(double t, double period, bool active) {
    if (!active) return 0.5;
    const double c = cycles(t, period);
    // floor() keeps the phase in range for times before the reference date too: -0.25 becomes
    // 0.75.
    return c - std::floor(c);
}

Arrow shuttleArrow(double p, double travel, int direction, bool active) {
    if (!active) return {0.0, 1.0};
    const double d = direction < 0 ? -1.0 : 1.0;
    // At phase 0 with travel 8 and direction 1, the shift is -8 and the opacity 1 - 1.7 × 0.5 =
    // 0.15.
    return {2.0 * (p - 0.5) * travel * d, 1.0 - 1.7 * std::abs(p - 0.5)};
}

Look breath(double t, double period, bool running, double minScale, double minOpacity) {
    if (!running) return {1.0, 1.0};
    const double w = (1.0 - std::cos(kTwoPi * cycles(t, period))) / 2.0;
    return {1.0 - w * (1.0 - minScale), 1.0 - w * (1.0 - minOpacity)};
}

}  // namespace kit::Indicators

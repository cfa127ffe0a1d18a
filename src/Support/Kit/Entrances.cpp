/*
 * Computes the start and end states of transitions, the delays of staggered items and the
 * positions of burst particles, all as plain values that depend only on the arguments. A
 * transition is assembled from one state per half, plus a curve where that half must not follow
 * the animation of the surrounding change. The growing card takes its states from V8GrowStates,
 * and fadeOnly() can reduce a finished transition to its fades.
 */
#include "Support/Kit/Entrances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace Transitions {

namespace {
TransitionState faded() {
    TransitionState s;
    s.opacity = 0;
    return s;
}
}  // namespace

Transition opacity() { return {{faded(), std::nullopt}, {faded(), std::nullopt}}; }

TransitionState sleeveShift(double y, double opacity) {
    TransitionState s;
    s.y = y;
    s.opacity = opacity;
    return s;
}

Transition sleeveVertical(int direction, double rise) {
    // Both ends use the same signed distance with opposite signs, so old and new content move the
    // same way: direction -1 with rise 12 enters from -12 and leaves to +12.
    const double r = direction < 0 ? -rise : rise;
    return {{sleeveShift(r, 0), std::nullopt}, {sleeveShift(-r, 0), std::nullopt}};
}

Transition slideHorizontal(int direction) {
    const bool forward = direction >= 0;
    TransitionState in = faded(), out = faded();
    in.moveX = forward ? 1 : -1;
    out.moveX = forward ? -1 : 1;
    return {{in, std::nullopt}, {out, std::nullopt}};
}

Transition v8Grow(QPointF anchor, bool reduceMotion) {
    if (reduceMotion) {
        Transition t = opacity();
        // Both halves need the curve set, since opacity() leaves them to the animation of the
        // change.
        t.insertion.curve = t.removal.curve = KitCurves::growFade();
        return t;
    }
    return {{V8GrowStates::growInStart(anchor), V8Motion::land()},
            {V8GrowStates::shrinkOutEnd(anchor), V8Motion::exit()}};
}

Transition v8Swap(bool reduceMotion, Edge edge, double distance) {
    // The qualification matters: inside this namespace the bare name finds this function first.
    const SwapTransition swap = kit::v8Swap(reduceMotion, edge, distance);
    if (swap.fadeOnly) return opacity();
    TransitionState in;
    in.x = swap.enterOffset.x();
    in.y = swap.enterOffset.y();
    in.blur = swap.enterBlur;
    in.opacity = swap.enterOpacity;
    return {{in, std::nullopt}, {faded(), V8Motion::exit()}};
}

Transition fadeOnly(const Transition& t) {
    auto strip = [](TransitionState s) {
        TransitionState out;
        out.opacity = s.opacity;
        // The anchor has no effect at scale 1, but keeping it leaves the state's reference point
        // unchanged.
        out.anchor = s.anchor;
        return out;
    };
    // Starting from a copy keeps each half's curve, so the fades run with their original timing.
    Transition out = t;
    out.insertion.active = strip(t.insertion.active);
    out.removal.active = strip(t.removal.active);
    return out;
}

}  // namespace Transitions

int nearestStandardAnchor(QPointF a) {
    // Each axis is cut into thirds, with the exact boundaries counted as the middle: (0.9, 0.5)
    // gives column 2 and row 1, hence 5.
    auto third = [](double v) { return v < 1.0 / 3 ? 0 : v > 2.0 / 3 ? 2 : 1; };
    return third(a.y()) * 3 + third(a.x());
}

namespace V8GrowStates {
TransitionState rest(QPointF anchor) {
    TransitionState s;
    s.anchor = anchor;
    return s;
}
TransitionState growInStart(QPointF anchor) {
    TransitionState s = rest(anchor);
    s.scale = kGrowInScale;
    s.blur = kGrowInBlur;
    s.opacity = 0;
    return s;
}
TransitionState shrinkOutEnd(QPointF anchor) {
    TransitionState s = rest(anchor);
    s.scale = kShrinkOutScale;
    s.opacity = 0;
    return s;
}
}  // namespace V8GrowStates

namespace Entrances {

int staggerDelayMs(int index) { return std::clamp(index, 0, 12) * 18; }

double blurStaggerDelay(int index, double beat, int cap) {
    // Written as a negated comparison so that a NaN beat also gives no delay.
    if (!(beat > 0)) return 0.0;
    // A negative index or cap counts as zero; index 5 with beat 0.04 and cap 3 waits 0.12 s.
    return beat * std::min(std::max(index, 0), std::max(cap, 0));
}

const std::array<Sparkle, 8>& sparkles() {
    static const std::array<Sparkle, 8> all = [] {
        std::array<Sparkle, 8> out{};
        for (int i = 0; i < 8; ++i) {
            const bool even = i % 2 == 0;
            Sparkle& s = out[size_t(i)];
            // Eighth-turn steps, nudged alternately forwards and back so the spacing is uneven.
            s.angle = i * std::numbers::pi / 4 + (even ? 0.15 : -0.1);
            s.dist = even ? 22 : 31;
            s.size = even ? 3 : 4;
            s.delay = (i % 4) * 0.05;
            // The order of the tests decides index 0, which is divisible by both: 0 and 4 are
            // white, 3 and 6 soft, the rest coloured.
            s.tint = i % 4 == 0 ? Sparkle::Tint::white : i % 3 == 0 ? Sparkle::Tint::soft : Sparkle::Tint::color;
        }
        return out;
    }();
    return all;
}

QPointF sparkleCenter(const Sparkle& s, QSizeF size, double p) {
    const double w = size.width(), h = size.height();
    const double c = std::cos(s.angle), sn = std::sin(s.angle);
    // Over 100 × 40 content, sparkle 0 (angle 0.15) moves from about (93.5, 23) at progress 0 to
    // about (106.6, 26.9) at 1.
    return {w / 2 + c * (w / 2 - 6) + c * s.dist * p * 0.6, h / 2 + sn * h / 2 + sn * s.dist * p * 1.2};
}

QPointF ringScale(double p) { return {1 + 0.12 * p, 1 + 0.9 * p}; }

}  // namespace Entrances

}  // namespace kit

#pragma once

// How content arrives, leaves and celebrates: the insertion and removal
// transitions as plain descriptions, the delays of staggered rows, and the
// geometry of the landing burst.

#include "Support/Kit/Motion.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>

namespace kit {

// One end of a transition: how far the content is moved, scaled, blurred and faded.
struct TransitionState {
    double x = 0;  // offset, points
    double y = 0;
    double moveX = 0;  // offset in multiples of the content's own width
    double moveY = 0;  // … and height
    double scale = 1;
    double blur = 0;  // radius, points
    double opacity = 1;
    QPointF anchor{0.5, 0.5};  // the unit point that stays put while scaling

    bool isIdentity() const { return *this == TransitionState{}; }
    bool operator==(const TransitionState&) const = default;
};

struct TransitionHalf {
    // Where inserted content starts, or where removed content ends; the other end
    // is the identity (in place, full size, sharp, opaque).
    TransitionState active;
    // The half's own animation; none: the animation of the change drives it.
    std::optional<MotionCurve> curve;
};

struct Transition {
    TransitionHalf insertion;
    TransitionHalf removal;
};

namespace Transitions {

// A plain fade in and out.
Transition opacity();
// Content rolls vertically like a label on a sleeve: with a direction ≥ 0 new
// content rises in from `rise` points below and the old leaves upwards; with a
// negative one the other way round.
Transition sleeveVertical(int direction, double rise);
// The sleeve's modifier: a vertical shift and an opacity.
TransitionState sleeveShift(double y, double opacity);
// Pages push sideways: forward (direction ≥ 0) brings the new page in from the
// trailing edge and sends the old one out at the leading edge; backward the reverse.
Transition slideHorizontal(int direction);
// A card grows out of `anchor`: in from 0.96, blurred 6, transparent, with
// V8.Motion.land; out to 0.97, sharp, transparent, with V8.Motion.exit. With
// reduce motion a 0.18 s ease-out fade both ways.
Transition v8Grow(QPointF anchor, bool reduceMotion);
// Content swapped in place enters from `edge`, `distance` points off, blurred 8,
// transparent; it leaves with a V8.Motion.exit fade. With reduce motion a plain fade.
Transition v8Swap(bool reduceMotion, Edge edge, double distance);
// The same transition without movement, scaling or blur: only its fades remain.
Transition fadeOnly(const Transition& transition);

}  // namespace Transitions

// The nearest of the nine standard anchors (corners, edge centres, centre) to a
// unit point, numbered row by row from the top left (0) to the bottom right (8).
int nearestStandardAnchor(QPointF anchor);

// The three states of a growing card.
namespace V8GrowStates {
inline constexpr double kGrowInScale = 0.96;
inline constexpr double kGrowInBlur = 6;
inline constexpr double kShrinkOutScale = 0.97;
TransitionState rest(QPointF anchor);
TransitionState growInStart(QPointF anchor);
TransitionState shrinkOutEnd(QPointF anchor);
}  // namespace V8GrowStates

namespace Entrances {

// Row `index` of a staggered list starts 18 ms after the one before, none later
// than the 13th (0.216 s).
int staggerDelayMs(int index);
// An item of a blur stagger waits `beat` seconds per index step, up to `cap` steps.
double blurStaggerDelay(int index, double beat, int cap);

struct Sparkle {
    enum class Tint { white, color, soft };  // soft: the colour at 0.7
    double angle;                            // radians from the x axis towards y (down on screen)
    double dist;                             // points
    double size;                             // diameter, points
    double delay;                            // seconds
    Tint tint;
};
// The eight sparkles of a landing burst.
const std::array<Sparkle, 8>& sparkles();
// Where sparkle `s` is centred over content of `size` at progress `p` (its own):
// it starts on an ellipse 6 points in from the side edges and on the top and
// bottom edges, and flies outwards, further vertically than sideways.
QPointF sparkleCenter(const Sparkle& s, QSizeF size, double p);
// The burst ring's horizontal and vertical scale at progress `p`.
QPointF ringScale(double p);

}  // namespace Entrances

}  // namespace kit

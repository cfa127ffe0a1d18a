/*
 * Computes the sign-in chrome's motion and layout as pure functions of their arguments; the curves
 * alone are kept between calls, as constants. Transitions describe the state a view enters from
 * and the one it leaves to, and the layouts scale with the size given, within fixed limits.
 */
#include "Views/Main/SignIn/SignInChrome.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ob {

double shakeOffset(double travel) {
    // Taking the floor keeps the fraction within 0 to 1 for negative travel too. At 0.125 the sine
    // is 1 and the offset 0.875 × 9 = 7.875; at 1 the sine is back at 0.
    const double fraction = travel - std::floor(travel);
    return (1 - fraction) * std::sin(4 * std::numbers::pi * travel) * 9;
}

kit::Transition authSwap(double direction) {
    kit::Transition t;
    // With direction 1 the new content starts 9 points below and the old ends 9 above; -1 swaps
    // the two, so going back mirrors going forward.
    t.insertion.active.y = direction * 9;
    t.insertion.active.opacity = 0;
    t.removal.active.y = direction * -9;
    t.removal.active.opacity = 0;
    return t;
}

kit::Transition stageTransition(double travel) {
    kit::Transition t;
    t.insertion.active.x = travel * 30;
    t.insertion.active.opacity = 0;
    t.removal.active.x = travel * -30;
    t.removal.active.opacity = 0;
    return t;
}

kit::Transition errorLineTransition() {
    kit::TransitionState s;
    s.scale = 0.97;
    s.anchor = {0.5, 0};
    s.y = -6;
    s.opacity = 0;
    return {{s, std::nullopt}, {s, std::nullopt}};
}

kit::Transition fieldMessageTransition() {
    kit::TransitionState s;
    s.y = -4;
    s.opacity = 0;
    return {{s, std::nullopt}, {s, std::nullopt}};
}

kit::Transition fieldsTransition() {
    kit::Transition t;
    t.insertion.active.y = -8;
    t.insertion.active.opacity = 0;
    t.removal.active.opacity = 0;
    return t;
}

kit::Transition resetFieldTransition() {
    kit::TransitionState s;
    s.y = -6;
    s.opacity = 0;
    return {{s, std::nullopt}, {s, std::nullopt}};
}

MarkGeometry markGeometry(double size, double spread) {
    // Drawn on a 24-unit square: two 15.5 × 11 cards, the front one 7 across and
    // 7.5 down from the back one, and a band of 1.25 around the front card.
    const double u = size / 24.0;
    const double w = 15.5 * u, h = 11 * u, band = 1.25 * u;
    // Halved because the cards move in opposite directions: at size 24 and spread 1 each shifts by
    // about 3.5 across and 3.75 down or up, so they part by 7 and 7.5.
    const QPointF push(kMarkSpreadAcross * spread * size / 2, kMarkSpreadDown * spread * size / 2);
    MarkGeometry g;
    g.radius = 3 * u;
    g.gutterRadius = g.radius + band;
    g.back = QRectF(QPointF(0.25 * u, 2.25 * u) - push, QSizeF(w, h));
    g.front = QRectF(QPointF(7.25 * u, 9.75 * u) + push, QSizeF(w, h));
    g.gutter = g.front.adjusted(-band, -band, band, band);
    return g;
}

ShotEntrance weekEntrance(bool reduceMotion) { return reduceMotion ? ShotEntrance{} : ShotEntrance{48, 150}; }

ShotEntrance assistantEntrance(bool reduceMotion) { return reduceMotion ? ShotEntrance{} : ShotEntrance{34, 420}; }

namespace {
const kit::MotionCurve& showcaseFade() {
    // Built once and returned by reference, so it has to be static to outlive the call.
    static const kit::MotionCurve curve = kit::MotionCurve::easeOut(0.3);
    return curve;
}
}  // namespace

const kit::MotionCurve& weekEntranceCurve(bool reduceMotion) {
    static const kit::MotionCurve curve = kit::MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 1.1);
    return reduceMotion ? showcaseFade() : curve;
}

const kit::MotionCurve& assistantEntranceCurve(bool reduceMotion) {
    return reduceMotion ? showcaseFade() : kit::V8Motion::land();
}

ShowcaseLayout showcaseLayout(QSizeF size) {
    const double w = size.width(), h = size.height();
    ShowcaseLayout l;
    l.slab = QRectF(0.1 * w - 60, 0.06 * h, w + 60, h);
    // The fade covers the 60 points added to the width: at w = 1000 it ends at 60 / 1060, about
    // 0.057. The test avoids a division by zero.
    l.slabFadeStop = (w + 60) > 0 ? 60 / (w + 60) : 0;
    l.weekWidth = std::max(1.35 * w, 760.0);
    l.weekVisible = 0.86 * h;
    l.weekOffset = {0.2 * w, 0.08 * h};
    l.assistantWidth = std::min(0.56 * w, 330.0);
    // The picture's full height, cut to 74 % of the pane. In a 500 × 700 pane the width is 280,
    // the full height about 630, and 518 stays visible.
    l.assistantVisible = std::min(l.assistantWidth / kAssistantAspect, 0.74 * h);
    l.assistantOffset = {0.04 * w, 0.17 * h};
    return l;
}

}  // namespace ob

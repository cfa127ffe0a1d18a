#pragma once

// Motion and frame rules of the first-run screens: the staggered entrance of
// their blocks, the pointer model's normalisation, the transition between two
// screens, the backdrop's sweep and the step indicator.

#include "Support/Kit/Entrances.h"
#include "Support/Kit/Motion.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace ob {

namespace Motion {
// A fast start and a long, soft landing: (0.16, 1), (0.3, 1) over 0.72 s.
const kit::MotionCurve& settle();
// The entrance with reduce motion: an ease-out over 0.25 s.
const kit::MotionCurve& enterFade();
// The pointer model's glide: a spring of response 1.2 s, damping fraction 1.
const kit::MotionCurve& pointerSpring();
// The removal half of the step transition: (0.4, 0), (1, 1) over 0.2 s.
const kit::MotionCurve& stepExit();
// The backdrop following the step: (0.16, 1), (0.3, 1) over 1.4 s.
const kit::MotionCurve& backdrop();
}  // namespace Motion

// When a block of entrance order `order` starts its entrance, seconds after it
// comes on screen: 0.12 s, then 0.065 s more per order.
double enterDelay(int order);

// How an entering block is drawn before it is shown; shown, it is at rest.
struct EnterState {
    double opacity = 1;
    double offsetY = 0;
    double blur = 0;
    double scale = 1;  // about the top centre
    bool operator==(const EnterState&) const = default;
};
// Before the entrance: transparent, `rise` points low, blurred 8 and at 0.985;
// with reduce motion only transparent.
EnterState enterHidden(double rise, bool reduceMotion);
// The curve the entrance runs on.
const kit::MotionCurve& enterCurve(bool reduceMotion);

// The pointer at `location` (the view's own coordinates, origin top left) over a
// view of `size`, from -1 to 1 on each axis, clamped; none while the view has
// no width or height yet.
std::optional<QPointF> pointerPosition(QPointF location, QSizeF size);

// One first-run screen replacing another: the new one fades in from 20 points
// along `direction` (+1 forward, -1 back), on the caller's animation; the old
// one blurs to 8, fades and moves 24 points the other way in 0.2 s. With
// reduce motion a plain fade.
kit::Transition onboardingStep(double direction, bool reduceMotion);

// The backdrop's sweep for a step: 6 + 11 × the step clamped to 0…6.
double backdropSweep(int progress);

// The step indicator: one capsule per title; the current one is 18 wide, the
// others 6; steps after the current one are still to come.
double stepperCapsuleWidth(int position, int index);
bool stepperCapsuleDone(int position, int index);
// "Step 2 of 3: Calendars", naming the last title for an index past the end.
QString stepperLabel(const QStringList& titles, int index);

}  // namespace ob

/*
 * Gives the first-run views their timings, offsets and step-indicator values through functions
 * that keep no state beyond the curves. Each curve is a function-local static, built on its first
 * call and then handed out by reference. Callers pass in the reduce-motion setting, and
 * enterHidden, enterCurve and onboardingStep then replace movement and blur with a plain fade.
 */
#include "Views/Onboarding/Kit/OnboardingMotion.h"

#include <QCoreApplication>

#include <algorithm>

namespace ob {

namespace Motion {
const kit::MotionCurve& settle() {
    static const kit::MotionCurve curve = kit::MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 0.72);
    return curve;
}
const kit::MotionCurve& enterFade() {
    static const kit::MotionCurve curve = kit::MotionCurve::easeOut(0.25);
    return curve;
}
const kit::MotionCurve& pointerSpring() {
    static const kit::MotionCurve curve = kit::MotionCurve::spring(1.2, 1.0);
    return curve;
}
const kit::MotionCurve& stepExit() {
    static const kit::MotionCurve curve = kit::MotionCurve::timingCurve({0.4, 0.0}, {1.0, 1.0}, 0.2);
    return curve;
}
const kit::MotionCurve& backdrop() {
    static const kit::MotionCurve curve = kit::MotionCurve::timingCurve({0.16, 1.0}, {0.3, 1.0}, 1.4);
    return curve;
}
}  // namespace Motion

double enterDelay(int order) { return order * 0.065 + 0.12; }

EnterState enterHidden(double rise, bool reduceMotion) {
    if (reduceMotion) return {.opacity = 0};
    return {.opacity = 0, .offsetY = rise, .blur = 8, .scale = 0.985};
}

const kit::MotionCurve& enterCurve(bool reduceMotion) { return reduceMotion ? Motion::enterFade() : Motion::settle(); }

std::optional<QPointF> pointerPosition(QPointF location, QSizeF size) {
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones, before the divisions below.
    if (!(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
    // In a view 200 wide, x = 150 gives 2 · 150 / 200 - 1 = 0.5, while x = 250 gives 1.5 and is
    // held at 1.
    const double x = std::clamp(2 * location.x() / size.width() - 1, -1.0, 1.0);
    const double y = std::clamp(2 * location.y() / size.height() - 1, -1.0, 1.0);
    return QPointF(x, y);
}

kit::Transition onboardingStep(double direction, bool reduceMotion) {
    if (reduceMotion) return kit::Transitions::opacity();
    kit::Transition t;
    t.insertion.active.x = 20 * direction;
    t.insertion.active.opacity = 0;
    t.removal.active.x = -24 * direction;
    t.removal.active.blur = 8;
    t.removal.active.opacity = 0;
    t.removal.curve = Motion::stepExit();
    return t;
}

// Step 3 gives 6 + 33 = 39; steps past 6 stay at 72.
double backdropSweep(int progress) { return 6.0 + 11.0 * std::clamp(progress, 0, 6); }

double stepperCapsuleWidth(int position, int index) { return position == index ? 18 : 6; }

bool stepperCapsuleDone(int position, int index) { return position <= index; }

QString stepperLabel(const QStringList& titles, int index) {
    if (titles.isEmpty()) return {};
    // The empty list has to return first, since std::clamp needs an upper bound no lower than 0.
    // Index -1 names the first title, as step 1.
    const int shown = std::clamp(index, 0, int(titles.size()) - 1);
    return QCoreApplication::translate("OBStepper", "Step %1 of %2: %3")
        .arg(std::max(index, 0) + 1)
        .arg(titles.size())
        .arg(titles.at(shown));
}

}  // namespace ob

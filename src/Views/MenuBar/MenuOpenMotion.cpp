/*
 * Passes each QML request for a curve, delay, offset or tick to the menubar namespace, converting
 * a result only where QML needs another type. It holds no state, so the calls can come in any
 * order.
 */
#include "Views/MenuBar/MenuOpenMotion.h"

#include "Views/MenuBar/MenuBarRules.h"

#include <cmath>

kit::MotionCurve MenuOpenMotion::rise() const { return menubar::curves::rise(); }
kit::MotionCurve MenuOpenMotion::settle() const { return menubar::curves::settle(); }
kit::MotionCurve MenuOpenMotion::sweep() const { return menubar::curves::sweep(); }
kit::MotionCurve MenuOpenMotion::revealFade() const { return menubar::curves::revealFade(); }
kit::MotionCurve MenuOpenMotion::sweepFade() const { return menubar::curves::sweepFade(); }
kit::MotionCurve MenuOpenMotion::ring() const { return menubar::curves::ring(); }
kit::MotionCurve MenuOpenMotion::drawIn() const { return menubar::curves::drawIn(); }
kit::MotionCurve MenuOpenMotion::ping() const { return menubar::curves::ping(); }
kit::MotionCurve MenuOpenMotion::shake() const { return menubar::curves::shake(); }

// menubar::entranceDelay() works in seconds. Rounding keeps the nearest millisecond: 0.0456 s
// becomes 46, where a plain cast would cut it to 45.
int MenuOpenMotion::entranceDelay(int order) const { return int(std::lround(menubar::entranceDelay(order) * 1000)); }

double MenuOpenMotion::shakeOffset(double amount, double phase) const { return menubar::shakeOffset(amount, phase); }

QVariantList MenuOpenMotion::tick(double size, double progress) const {
    QVariantList points;
    for (const QPointF& p : menubar::tick(size, progress)) points << p;
    return points;
}

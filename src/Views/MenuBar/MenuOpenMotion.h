#pragma once

// The menu-bar panel's curves and entrance timing for QML (MenuOpenMotion):
// the pieces' rise, the panel's settle, the ribbon's sweep and their fades,
// the hero ring's sweep, the overlap track's draw-in and the clash card's ping
// and shake.

#include "Support/Kit/Motion.h"

#include <QObject>
#include <QQmlEngine>

class MenuOpenMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(kit::MotionCurve rise READ rise CONSTANT)
    Q_PROPERTY(kit::MotionCurve settle READ settle CONSTANT)
    Q_PROPERTY(kit::MotionCurve sweep READ sweep CONSTANT)
    Q_PROPERTY(kit::MotionCurve revealFade READ revealFade CONSTANT)
    Q_PROPERTY(kit::MotionCurve sweepFade READ sweepFade CONSTANT)
    Q_PROPERTY(kit::MotionCurve ring READ ring CONSTANT)
    Q_PROPERTY(kit::MotionCurve drawIn READ drawIn CONSTANT)
    Q_PROPERTY(kit::MotionCurve ping READ ping CONSTANT)
    Q_PROPERTY(kit::MotionCurve shake READ shake CONSTANT)

public:
    using QObject::QObject;
    kit::MotionCurve rise() const;
    kit::MotionCurve settle() const;
    kit::MotionCurve sweep() const;
    kit::MotionCurve revealFade() const;
    kit::MotionCurve sweepFade() const;
    kit::MotionCurve ring() const;
    kit::MotionCurve drawIn() const;
    kit::MotionCurve ping() const;
    kit::MotionCurve shake() const;

    // Milliseconds before the entrance of the `order`-th piece begins.
    Q_INVOKABLE int entranceDelay(int order) const;
    // The clash card's sideways offset at `phase`.
    Q_INVOKABLE double shakeOffset(double amount, double phase) const;
    // The drawn check's tick for PathPolyline, `progress` of it drawn.
    Q_INVOKABLE QVariantList tick(double size, double progress) const;
};

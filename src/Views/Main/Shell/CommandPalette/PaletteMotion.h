#pragma once

// The command palette's and the undo toasts' own curves, for QML
// (PaletteMotion.listHeight …): the ones no design token names.

#include "Support/Kit/Motion.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class PaletteMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The list area growing and shrinking with its rows.
    Q_PROPERTY(kit::MotionCurve listHeight READ listHeight CONSTANT)
    // The list scrolling the highlighted row to its middle.
    Q_PROPERTY(kit::MotionCurve scroll READ scroll CONSTANT)
    // Entrances with reduced motion: a fade only.
    Q_PROPERTY(kit::MotionCurve reducedEntrance READ reducedEntrance CONSTANT)
    // The footer's labels changing.
    Q_PROPERTY(kit::MotionCurve labels READ labels CONSTANT)
    // The Undo capsule's arrow turning back.
    Q_PROPERTY(kit::MotionCurve spin READ spin CONSTANT)

public:
    using QObject::QObject;
    static kit::MotionCurve listHeight() { return kit::MotionCurve::spring(0.18, 1.0); }
    static kit::MotionCurve scroll() { return kit::MotionCurve::spring(0.2, 1.0); }
    static kit::MotionCurve reducedEntrance() { return kit::MotionCurve::easeOut(0.18); }
    static kit::MotionCurve labels() { return kit::MotionCurve::easeOut(0.16); }
    static kit::MotionCurve spin() { return kit::MotionCurve::easeOut(0.24); }
};

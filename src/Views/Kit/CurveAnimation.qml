import QtQuick
import Plenwick.Kit

// Animates one property of `target` along a named curve, spring or timing curve
// alike, optionally after a delay: run(to, curve[, delayMs]). A new run replaces
// the one in progress (a spring keeps its speed).
QtObject {
    id: anim

    property QtObject target
    property string propertyName
    property real epsilon: Motion.epsilonScale
    readonly property bool running: springMotion.running || easeMotion.running || delay.running

    signal finished()

    property var pendingTo
    property var pendingCurve

    property SpringAnimation springMotion: SpringAnimation {
        target: anim.target
        property: anim.propertyName
        epsilon: anim.epsilon
        onFinished: anim.finished()
    }
    property NumberAnimation easeMotion: NumberAnimation {
        target: anim.target
        property: anim.propertyName
        easing.type: Easing.BezierSpline
        onFinished: anim.finished()
    }
    property Timer delay: Timer {
        repeat: false
        onTriggered: anim.start(anim.pendingTo, anim.pendingCurve)
    }

    function run(to, curve, delayMs) {
        stop()
        if (delayMs !== undefined && delayMs > 0) {
            pendingTo = to
            pendingCurve = curve
            delay.interval = delayMs
            delay.start()
        } else {
            start(to, curve)
        }
    }

    function start(to, curve) {
        if (curve.isSpring) {
            springMotion.spring = curve.spring
            springMotion.damping = curve.damping
            springMotion.mass = curve.mass
            springMotion.to = to
            springMotion.start()
        } else {
            easeMotion.duration = curve.duration
            easeMotion.easing.bezierCurve = curve.bezierCurve
            easeMotion.to = to
            easeMotion.start()
        }
    }

    function stop() {
        delay.stop()
        easeMotion.stop()
        springMotion.stop()
    }
}

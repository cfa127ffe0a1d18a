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
    readonly property bool running: (springMotion?.running ?? false) || (easeMotion?.running ?? false)
                                    || (delay?.running ?? false)
    // The delay of the run in progress, milliseconds.
    readonly property int delayInterval: delay?.running ? delay.interval : 0

    // Emitted when a run reaches its end, not when a new run replaces it.
    signal finished()

    property bool replacing: false

    property var pendingTo
    property var pendingCurve

    // Made on the first run that needs them: most animations of a screen never run.
    property SpringAnimation springMotion: null
    property NumberAnimation easeMotion: null
    property Timer delay: null

    function run(to, curve, delayMs) {
        stop()
        if (delayMs !== undefined && delayMs > 0) {
            pendingTo = to
            pendingCurve = curve
            if (!delay) {
                delay = CurveAnimationParts.delay.createObject(anim)
                delay.triggered.connect(() => { if (anim) anim.startPending() })
            }
            delay.interval = delayMs
            delay.start()
        } else {
            start(to, curve)
        }
    }

    function start(to, curve) {
        if (curve.isSpring) {
            if (!springMotion) {
                springMotion = CurveAnimationParts.spring.createObject(anim)
                springMotion.target = Qt.binding(() => anim.target)
                springMotion.property = Qt.binding(() => anim.propertyName)
                springMotion.epsilon = Qt.binding(() => anim.epsilon)
                springMotion.finished.connect(() => { if (anim) anim.motionFinished() })
            }
            springMotion.spring = curve.spring
            springMotion.damping = curve.damping
            springMotion.mass = curve.mass
            springMotion.to = to
            springMotion.start()
        } else {
            if (!easeMotion) {
                easeMotion = CurveAnimationParts.ease.createObject(anim)
                easeMotion.target = Qt.binding(() => anim.target)
                easeMotion.property = Qt.binding(() => anim.propertyName)
                easeMotion.finished.connect(() => { if (anim) anim.motionFinished() })
            }
            easeMotion.duration = curve.duration
            easeMotion.easing.bezierCurve = curve.bezierCurve
            easeMotion.to = to
            easeMotion.start()
        }
    }

    function startPending() { start(pendingTo, pendingCurve) }
    function motionFinished() { if (!replacing) finished() }

    // A run still going when its owner goes would report its end to a
    // destroyed scope.
    Component.onDestruction: stop()

    function stop() {
        replacing = true
        if (delay) delay.stop()
        if (easeMotion) easeMotion.stop()
        if (springMotion) springMotion.stop()
        replacing = false
    }
}

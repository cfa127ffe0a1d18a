import QtQuick
import Plenwick.Kit

// A NumberAnimation along a named curve: a timing curve (Motion.press,
// V8.motion.exit…) or a spring drawn as its way over its settling time. Item
// views' transitions take this one for springs too: Qt's SpringAnimation keeps
// one state for all the items a transition moves.
NumberAnimation {
    property var curve: Motion.hover

    duration: curve.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: curve.bezierCurve
}

import QtQuick
import Plenwick.Kit

// A NumberAnimation along a named timing curve (Motion.press, V8.motion.exit…).
NumberAnimation {
    property var curve: Motion.hover

    duration: curve.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: curve.bezierCurve
}

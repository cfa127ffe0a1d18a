import QtQuick
import Plenwick.Kit

// A rounded fill behind a toolbar button: `rest` colour, `hover` colour while
// the pointer is over it, fading between them.
Rectangle {
    id: fill

    property color rest: "transparent"
    property color hover: V8.hover
    readonly property bool inside: pointer.hovered

    color: inside ? hover : rest
    antialiasing: true

    Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }

    HoverHandler { id: pointer }
}

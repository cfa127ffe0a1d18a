import QtQuick
import Plenwick.Kit

// The tinted rounded background of an all-day chip or row, drawn from the
// event's colours: the fill with a hover wash, an outline instead of the fill
// for a declined event, a dashed-looking accent edge while the event waits for
// the user's reply, and a 1.5-pt ink ring while it is selected.
Rectangle {
    id: surface

    // A PaletteColors (Palettes.resolved).
    property var colours
    property bool hover: false
    property bool outlined: false
    property bool waiting: false
    property bool selected: false

    radius: 6
    antialiasing: true
    color: outlined ? "transparent" : (hover ? Qt.darker(colours.fill, Theme.dark ? 0.9 : 1.04) : colours.fill)
    border.width: outlined || waiting ? 1 : 0
    border.color: waiting ? colours.bar : Qt.rgba(colours.bar.r, colours.bar.g, colours.bar.b, 0.55)

    Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }

    // The calendar's colour along the leading edge.
    Rectangle {
        x: 4
        y: 4
        width: 3
        height: parent.height - 8
        radius: 1.5
        color: surface.colours.bar
        visible: !surface.outlined
    }

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: 1.5
        border.color: V8.ink
        opacity: surface.selected ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
    }
}

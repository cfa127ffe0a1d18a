import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// The tinted rounded background of a calendar card: the body (a fill in the
// card's hue, a plain canvas with a border when the assistant holds the time, or
// a border only when outlined), the accent bar at the leading edge and the
// selection ring. It takes the size its parent gives it and never takes input.
Item {
    id: root

    // The card's hue (Cards.eventHue / Cards.taskHue).
    property var hue: Cards.taskHue(Theme.dark)
    property real radius: 6
    property bool hover: false
    property bool outlined: false
    property bool dashed: false
    // Cards.Normal, Cards.Held or Cards.Waiting.
    property int emphasis: Cards.Normal
    property bool selected: false
    property bool compact: false

    readonly property bool held: emphasis === Cards.Held
    // The hover tint and the selection ring have faded out.
    readonly property bool settled: hoverTint.opacity === 0 && ring.opacity === 0
    readonly property color accent: held ? V8.accent : hue.bar

    // Body: a border only (a shape, made only for the cards that need it).
    Loader {
        anchors.fill: parent
        active: root.outlined
        sourceComponent: DashedOutline {
            radius: root.radius
            strokeColor: Theme.withOpacity(root.hue.bar, 0.5)
            strokeWidth: 1
            dashed: root.dashed
        }
    }
    // Body: held time.
    Rectangle {
        anchors.fill: parent
        visible: !root.outlined && root.held
        radius: root.radius
        color: V8.canvas
        border.width: 1
        border.color: V8.line
    }
    // Body: the hue's fill, with the hover tint over it.
    Rectangle {
        anchors.fill: parent
        visible: !root.outlined && !root.held
        radius: root.radius
        color: Theme.withOpacity(root.hue.bg, root.emphasis === Cards.Waiting ? 0.5 : 1)
        Rectangle {
            id: hoverTint
            anchors.fill: parent
            radius: root.radius
            color: root.hue.bar
            opacity: root.hover ? 0.08 : 0
            Behavior on opacity { MotionEase { curve: V8.motion.hover } }
        }
    }
    // The accent bar.
    Rectangle {
        x: 4
        width: 2
        radius: 1
        y: root.compact ? (root.height - height) / 2 : 5
        height: root.compact ? 16 : Math.max(0, root.height - 11)
        color: root.accent
        opacity: root.outlined || root.emphasis === Cards.Waiting ? 0.5 : 1
    }
    // The selection ring, fading in and out.
    Rectangle {
        id: ring
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1.5
        border.color: V8.ink
        opacity: root.selected ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
    }
}

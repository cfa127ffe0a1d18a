import QtQuick
import Plenwick.Kit

// A rounded highlight behind its content while hovered: a flat `tint`, or with
// `lift` a raised Theme.panel card with the e1 shadow that rises 0.5 pt (no rise
// with reduce motion). Given `isHovering`, the caller decides the hover state and
// the pointer is ignored.
Item {
    id: root

    property real radius: 6
    property bool lift: false
    property color tint: Theme.hoverTint
    // A boolean to drive the highlight, or undefined to follow the pointer.
    property var isHovering: undefined
    readonly property bool hovering: hover.hovered
    readonly property bool shown: isHovering === undefined ? hovering : !!isHovering
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    transform: Translate {
        y: root.lift && root.shown && !Motion.reduceMotion ? -0.5 : 0
        Behavior on y { MotionEase { curve: Motion.hover } }
    }

    Rectangle {
        id: card
        anchors.fill: parent
        visible: root.lift
        radius: root.radius
        color: Theme.panel
        opacity: root.lift && root.shown ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: Motion.hover } }
        ElevationModifier { level: Elevation.E1; radius: root.radius }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.tint
        opacity: !root.lift && root.shown ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: Motion.hover } }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    HoverHandler {
        id: hover
        enabled: root.isHovering === undefined
    }
}

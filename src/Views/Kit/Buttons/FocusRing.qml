import QtQuick
import Plenwick.Kit

// The kit's own keyboard-focus ring around its parent: a 2 pt line in the accent
// at 0.7, lying 3 pt outside the parent's edge, with a corner radius 2 more than
// the parent's `radius`. It takes no clicks and fades with Motion.hover.
Item {
    id: ring

    // The corner radius of the shape the ring surrounds.
    property real radius: 6
    property bool isFocused: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -3
    opacity: isFocused ? 1 : 0
    visible: opacity > 0

    Behavior on opacity { MotionEase { curve: Motion.hover } }

    Rectangle {
        anchors.fill: parent
        radius: ring.radius + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.withOpacity(Theme.accent, 0.7)
        antialiasing: true
    }
}

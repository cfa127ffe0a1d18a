import QtQuick
import Plenwick.Kit

// A small rounded square in `color`: an outline when off; filled, with a white
// check that springs in from a fifth of its size (GK.bouncy), when on. It only
// draws the state; the caller's control toggles it.
Item {
    id: root

    property bool isOn: false
    property color color: V8.accent
    property real size: 14

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.color
        opacity: root.isOn ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonOpacity } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 1.5
        border.color: root.color
        antialiasing: true
    }
    LucideIcon {
        anchors.centerIn: parent
        name: "check"
        size: root.size * 0.6
        color: "white"
        scale: root.isOn ? 1 : 0.2
        opacity: root.isOn ? 1 : 0
        Behavior on scale { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
        Behavior on opacity { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonOpacity } }
    }
}

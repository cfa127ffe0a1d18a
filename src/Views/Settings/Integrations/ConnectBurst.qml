import QtQuick
import Plenwick.Kit

// The ring that grows out of a logo tile when its connection has just landed:
// from the tile's outline, 3 points wide at 0.7, to 1.8 times its size, 1 point
// wide and gone, on the landing spring. It never takes clicks.
Item {
    id: root

    property bool go: false
    property real radius: 8

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: root.radius
        border.color: V8.accent
        border.width: root.go ? 1 : 3
        opacity: root.go ? 0 : 0.7
        scale: root.go ? 1.8 : 1
        antialiasing: true
        Behavior on scale { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale } }
        Behavior on opacity { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonOpacity } }
        Behavior on border.width { MotionSpring { curve: V8.motion.land } }
    }

    Component.onCompleted: Qt.callLater(() => root.go = true)
}

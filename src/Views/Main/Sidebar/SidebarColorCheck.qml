import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A calendar's check box in its own colour: filled with a white check while on,
// an outline while off; the change springs (GK.bouncy).
Item {
    id: root

    property bool isOn: true
    property color color: V8.accent

    implicitWidth: 14
    implicitHeight: 14
    width: 14
    height: 14

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.isOn ? root.color : "transparent"
        border.width: 1.5
        border.color: root.color
        antialiasing: true
        Behavior on color { ColorAnimation { duration: GK.press.duration } }
    }
    LucideIcon {
        anchors.centerIn: parent
        name: "check"
        size: 10
        color: GK.onBrand
        scale: root.isOn ? 1 : 0.2
        opacity: root.isOn ? 1 : 0
        Behavior on scale { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
        Behavior on opacity { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonOpacity } }
    }
}

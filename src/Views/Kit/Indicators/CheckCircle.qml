import QtQuick
import Plenwick.Kit

// A task's round completion check: an empty circle in `offColor`, or a filled
// check in the desktop's accent colour at 1.08 scale. Turning it on or off swaps
// the two with a small upward bounce and a Motion.pop spring (a plain cross-fade
// with reduce motion).
Item {
    id: root

    property bool isOn: false
    // The symbol's size, points.
    property real size: 16
    property color offColor: V8.ink3

    implicitWidth: size
    implicitHeight: size

    SystemPalette { id: system; colorGroup: SystemPalette.Active }

    scale: isOn && !Motion.reduceMotion ? 1.08 : 1
    Behavior on scale { MotionSpring { curve: Motion.pop; epsilon: Motion.epsilonScale } }

    property real bump: 0
    transform: Translate { y: root.bump }
    CurveAnimation { id: settle; target: root; propertyName: "bump"; epsilon: Motion.epsilonPixels }
    property bool ready: false
    Component.onCompleted: ready = true
    onIsOnChanged: {
        if (!ready || Motion.reduceMotion) return
        bump = -root.size * 0.14
        settle.run(0, Motion.pop)
    }

    LucideIcon {
        anchors.fill: parent
        name: "circle"
        size: root.size
        color: root.offColor
        opacity: root.isOn ? 0 : 1
        Behavior on opacity { MotionEase { curve: Motion.hover } }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: root.size / 12
        radius: width / 2
        color: system.highlight
        opacity: root.isOn ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: Motion.hover } }
        LucideIcon {
            anchors.centerIn: parent
            name: "check"
            size: root.size * 0.62
            color: "white"
        }
    }
}

import QtQuick
import Plenwick.Kit

// The completion circle of a task card: a check in a circle when done, an empty
// circle otherwise, in `color`. A change swaps the two with a short upward
// bounce on the snap spring (a plain swap with reduce motion). Draws only.
Item {
    id: root

    property bool isOn: false
    property color color: V8.accent
    property real size: 14

    implicitWidth: size
    implicitHeight: size

    property real bump: 0
    transform: Translate { y: root.bump }
    CurveAnimation { id: settle; target: root; propertyName: "bump"; epsilon: Motion.epsilonPixels }
    property bool ready: false
    Component.onCompleted: ready = true
    onIsOnChanged: {
        if (!ready || Motion.reduceMotion) return
        bump = -root.size * 0.14
        settle.run(0, V8.motion.snap)
    }

    LucideIcon {
        anchors.fill: parent
        name: root.isOn ? "circle-check" : "circle"
        size: root.size
        color: root.color
    }
}

import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// A round check box whose tick draws itself: turning on fills the disc from a
// fifth of its size and draws the tick from its start to its end.
Item {
    id: check
    property bool isOn: false
    property real size: 14
    width: size
    height: size

    property real amount: isOn ? 1 : 0
    Behavior on amount { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale } }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.tint(MenuTone.hollow, Qt.rgba(V8.accent.r, V8.accent.g, V8.accent.b, Math.min(1, check.amount)))
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: V8.accent
        scale: 0.2 + 0.8 * check.amount
        opacity: Math.max(0, Math.min(1, check.amount))
        antialiasing: true
    }
    Shape {
        anchors.fill: parent
        visible: check.amount > 0.01
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: V8.onAccent
            strokeWidth: 1.8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathPolyline { path: MenuOpenMotion.tick(check.size, Math.max(0, Math.min(1, check.amount))) }
        }
    }
}

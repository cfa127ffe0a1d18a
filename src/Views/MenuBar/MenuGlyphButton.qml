import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A header icon button: the icon in a 26-point square that lights on hover and
// shrinks to 90 % while pressed.
GKScaleStyle {
    id: control
    property string glyph: "circle"
    property real size: 14
    property string help: ""

    pressScale: 0.9
    focusRadius: 7
    implicitWidth: 26
    implicitHeight: 26
    containmentMask: RoundedMask { target: control; radius: 7 }
    QQC2.ToolTip.visible: hovering && help !== ""
    QQC2.ToolTip.text: help
    QQC2.ToolTip.delay: 700

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    contentItem: Item {
        implicitWidth: 26
        implicitHeight: 26
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: V8.hover
            opacity: control.hoverLevel
            antialiasing: true
        }
        LucideIcon {
            anchors.centerIn: parent
            name: control.glyph
            size: control.size
            color: Qt.tint(V8.ink2, Qt.rgba(V8.ink.r, V8.ink.g, V8.ink.b, control.hoverLevel))
        }
    }
}

import QtQuick
import QtQuick.Controls as QC
import Plenwick.Kit
import Plenwick.Views

// A round symbol button on a soft disc; the symbol darkens on hover unless it
// has a tint of its own.
GKScaleStyle {
    id: control
    property string symbol: "circle"
    property color tint: "transparent"
    property string help: ""

    pressScale: 0.9
    focusRadius: 15
    implicitWidth: 30
    implicitHeight: 30
    Accessible.name: help
    containmentMask: RoundedMask { target: control; radius: 15 }
    QC.ToolTip.visible: hovering && help !== ""
    QC.ToolTip.text: help
    QC.ToolTip.delay: 700

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    contentItem: Item {
        implicitWidth: 30
        implicitHeight: 30
        Rectangle {
            anchors.fill: parent
            radius: 15
            color: MenuTone.rowHover
            antialiasing: true
        }
        LucideIcon {
            anchors.centerIn: parent
            name: control.symbol
            size: 11.5
            color: control.tint.a > 0 ? control.tint
                                      : Qt.tint(V8.ink2, Qt.rgba(V8.ink.r, V8.ink.g, V8.ink.b, control.hoverLevel))
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// A square icon button for card headers: a 15 pt Lucide icon (`icon.name`) in
// V8.ink3, V8.ink under the pointer over a V8.hover square of radius 7; 28 × 28,
// all of it clickable. `help` is its spoken name and its tooltip, unless `tip`
// says more (a key that does the same).
KitButton {
    id: control

    property string help: ""
    property string tip: help

    implicitWidth: 28
    implicitHeight: 28
    Accessible.name: help

    QQC2.ToolTip.visible: hovering && tip !== ""
    QQC2.ToolTip.text: tip
    QQC2.ToolTip.delay: 700

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: V8.hover
            opacity: control.hoverLevel
            antialiasing: true
        }
        FocusRing {
            radius: 7
            isFocused: control.focusShown
        }
    }
    contentItem: Item {
        LucideIcon {
            anchors.centerIn: parent
            name: control.icon.name !== "" ? control.icon.name : "circle"
            size: 15
            color: control.hovering ? V8.ink : V8.ink3
        }
    }
}

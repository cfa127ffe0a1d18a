import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// The glass kit's round icon button: a Lucide icon (`systemName`) at half the
// diameter on a disc that fills on hover, with an optional red count badge at its
// top-trailing corner. `help` is the tooltip; the spoken name is `help` without a
// parenthesised shortcut hint, or the icon's name when there is no help text.
KitButton {
    id: control

    property string systemName: "circle"
    property real size: 28
    property int badge: 0
    property string help: ""

    implicitWidth: size
    implicitHeight: size
    containmentMask: RoundedMask { target: control; radius: control.size / 2 }
    Accessible.name: KitRules.iconButtonLabel(systemName, help)

    QQC2.ToolTip.visible: hovering && help !== ""
    QQC2.ToolTip.text: help
    QQC2.ToolTip.delay: 700

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.94
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: GK.hover } }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: GK.hoverFill
            opacity: control.hoverLevel
            antialiasing: true
        }
        FocusRing {
            radius: control.size / 2
            isFocused: control.focusShown
        }
    }

    contentItem: Item {
        LucideIcon {
            anchors.centerIn: parent
            name: control.systemName
            size: control.size * 0.5
            color: control.hovering ? Theme.ink : Theme.ink2
        }

        // The count; it scales in from nothing as it fades in.
        Rectangle {
            id: badgeCapsule
            readonly property bool shown: control.badge > 0
            property int lastCount: 0
            x: parent.width - width + 3
            y: -2
            width: Math.max(15, count.implicitWidth + 8)
            height: 15
            radius: height / 2
            color: GK.negative
            antialiasing: true
            scale: shown ? 1 : 0.00001
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on scale { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
            Behavior on opacity { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonOpacity } }
            Behavior on width { MotionSpring { curve: GK.bouncy } }

            RollingNumber {
                id: count
                anchors.centerIn: parent
                // The last positive count stays while the badge leaves.
                text: Number(control.badge > 0 ? control.badge : badgeCapsule.lastCount).toLocaleString(Qt.locale(), "f", 0)
                font: Fonts.ui(9, Font.Bold)
                color: "white"
                curve: GK.bouncy
            }
            Component.onCompleted: lastCount = Math.max(0, control.badge)
            Connections {
                target: control
                function onBadgeChanged() { if (control.badge > 0) badgeCapsule.lastCount = control.badge }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// A header button of the assistant's column (PlenwickHeaderButton): a 15-point
// icon in a 28-point square that takes the hover fill, with its help as tooltip
// and accessible name.
KitButton {
    id: control

    property string iconName
    property string help

    text: help
    implicitWidth: 28
    implicitHeight: 28
    Accessible.name: help
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: help

    contentItem: Item {
        implicitWidth: 28
        implicitHeight: 28
        Rectangle {
            anchors.fill: parent
            radius: 7
            antialiasing: true
            color: control.hovering ? V8.hover : "transparent"
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        LucideIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: 15
            color: control.hovering ? V8.ink2 : V8.ink3
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
    }
    focusRadius: 7
}

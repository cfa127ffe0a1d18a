import QtQuick
import Plenwick.Kit

// The add line at the foot of an account or workspace list: "+" (or busy
// dots) and the title, V8.ink under the pointer and V8.ink2 otherwise.
KitButton {
    id: control

    property bool busy

    readonly property color foreground: hovering ? V8.ink : V8.ink2

    opacity: 1
    topPadding: 10
    bottomPadding: 14
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    contentItem: Item {
        Row {
            id: row
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            PulseDots {
                visible: control.busy
                active: visible
                color: V8.ink2
                dot: 3
                period: 1.05
                anchors.verticalCenter: parent.verticalCenter
            }
            LucideIcon {
                visible: !control.busy
                name: "plus"
                size: 13
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
        }
    }
}

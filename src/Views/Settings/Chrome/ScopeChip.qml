import QtQuick
import Plenwick.Kit

// A chip that puts something in or out of scope: a check and the title when
// on (raised, outlined), a plus and the title in grey when off. A click calls
// `picked`; the owner flips `on`.
KitButton {
    id: control

    property string title
    property string detail
    property bool on
    signal picked()

    text: title
    opacity: 1
    implicitWidth: row.implicitWidth + 18
    implicitHeight: 26
    Accessible.selected: on
    containmentMask: RoundedMask { target: control; radius: 7 }
    onClicked: picked()

    background: Rectangle {
        radius: 7
        color: control.on ? V8.raised : control.hovering ? V8.hover : V8.lineSoft
        border.width: 1
        border.color: control.on ? V8.line : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
    }
    contentItem: Item {
        Row {
            id: row
            x: 9
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            LucideIcon {
                name: control.on ? "check" : "plus"
                size: 11
                color: control.on ? V8.ink : V8.ink3
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.title
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: control.on ? V8.ink : V8.ink3
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                visible: control.detail !== ""
                text: control.detail
                textFormat: Text.PlainText
                font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                color: V8.ink3
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}

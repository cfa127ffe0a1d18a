import QtQuick
import Plenwick.Kit

// The closed face of a settings pop-up: the text and an up-down chevron on a
// raised, outlined 28-point surface that lightens under the pointer.
Rectangle {
    id: root

    property string text
    property bool hovered

    implicitWidth: row.implicitWidth + 10 + 8
    implicitHeight: 28
    radius: 7
    color: hovered ? V8.hover : V8.raised
    border.width: 1
    border.color: V8.line
    antialiasing: true
    Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }

    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: "faceText"
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.ui(13)
            color: V8.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        LucideIcon { name: "chevrons-up-down"; size: 12; color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
    }
}

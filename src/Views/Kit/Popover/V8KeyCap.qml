import QtQuick
import Plenwick.Kit

// A small outlined key label for a shortcut hint: monospaced 11 pt in V8.ink3,
// 6 pt either side and 2 pt above and below, in a 1 pt V8.line outline of radius
// 5. It has no fill, so the surface shows through.
Rectangle {
    id: root

    property string text

    implicitWidth: Math.ceil(label.implicitWidth) + 12
    implicitHeight: Math.ceil(label.implicitHeight) + 4
    radius: 5
    color: "transparent"
    border.width: 1
    border.color: V8.line
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
        color: V8.ink3
    }
}

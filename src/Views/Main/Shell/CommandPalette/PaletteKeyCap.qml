import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A key-cap label in the caller's colours (PaletteKeyCap): `text` in the
// packaged monospaced face at 11 points, on `fill`, outlined with `edge`.
Rectangle {
    id: cap

    property string text
    property color fill: "transparent"
    property color edge: V8.line
    property color ink: V8.ink3

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 5
    color: fill
    border.width: 1
    border.color: edge
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        text: cap.text
        textFormat: Text.PlainText
        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
        color: cap.ink
    }
}

import QtQuick
import Plenwick.Kit

// A key label in the key-cap face (monospaced 11, regular) on a rounded cap of
// radius 5 with a 1-point edge; the caller picks the fill, edge and ink. The
// text is shown as given (pass it through KeyGlyphs for shortcuts).
Rectangle {
    id: cap

    property string text
    property color fill: "transparent"
    property color edge: V8.line
    property color ink: V8.ink3

    implicitWidth: Math.ceil(label.implicitWidth) + 12
    implicitHeight: Math.ceil(label.implicitHeight) + 4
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

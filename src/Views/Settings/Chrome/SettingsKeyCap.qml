import QtQuick
import Plenwick.Kit

// One key of a shortcut: the text on a small raised, outlined cap at least
// 19 × 22 points. Modifier names are drawn in the system font, every other
// cap in the monospaced face.
Rectangle {
    id: root

    property string text
    property bool systemFont

    implicitWidth: Math.max(19, label.implicitWidth + 12)
    implicitHeight: 22
    radius: 5
    color: V8.raised
    border.width: 1
    border.color: V8.line
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.family: root.systemFont ? Qt.application.font.family : Fonts.ui(11, Font.Normal, Fonts.Monospaced).family
        font.pixelSize: Fonts.pixelSize(Fonts.ui(11))
        font.weight: Font.Normal
        color: V8.ink2
    }
}

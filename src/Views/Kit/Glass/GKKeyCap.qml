import QtQuick
import Plenwick.Kit

// A key cap showing a shortcut, drawn verbatim: at least 18 pt square, 5 pt of
// room either side of the text, on GK.track with a 0.5 pt GK.stroke line.
Rectangle {
    id: root

    property string text

    implicitWidth: Math.max(18, label.implicitWidth + 10)
    implicitHeight: Math.max(18, label.implicitHeight)
    radius: 4
    color: GK.track
    border.width: 0.5
    border.color: GK.stroke
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: Fonts.ui(10.5, Font.Medium)
        color: Theme.ink2
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A small capsule with a short note on a card, in the card's hue, optionally led
// by the assistant's mark. It keeps its ideal size: it never wraps or shrinks.
Item {
    id: root

    property string text
    property var hue: Cards.taskHue(Theme.dark)
    property bool sparkle: false
    property bool compact: false

    implicitWidth: row.implicitWidth + 2 * (compact ? 5 : 7)
    implicitHeight: row.implicitHeight + 2 * (compact ? 1 : 2)
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.withOpacity(root.hue.bar, 0.14)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.sparkle
            name: "plenwick"
            size: root.compact ? 9 : 10
            color: V8.accent
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Fonts.ui(root.compact ? 10 : 11, Font.Medium)
            color: root.hue.ink
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}

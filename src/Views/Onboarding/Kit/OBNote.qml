import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A small note line (OBNote): an icon of 13 points and the text in 12-point
// tertiary ink, wrapping onto as many lines as it needs, 4 points below what
// comes before.
Item {
    id: root

    property string icon
    property string text

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 4

    Row {
        id: row
        y: 4
        width: root.width
        spacing: 6
        LucideIcon { id: glyph; anchors.verticalCenter: parent.verticalCenter; name: root.icon; size: 13; color: OB.ink3 }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - glyph.width - row.spacing))
            text: root.text
            font: Fonts.ui(12)
            color: OB.ink3
            wrapMode: Text.Wrap
        }
    }
}

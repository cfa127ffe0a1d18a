import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One principle: an icon tile and a title over its wrapping explanation.
OBEnter {
    id: principle
    property string icon
    property string title
    property string body
    rise: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + body

    Row {
        width: principle.width
        spacing: 14
        Rectangle {
            width: 28
            height: 28
            radius: 8
            color: OB.well
            border.width: 1
            border.color: OB.wellEdge
            antialiasing: true
            LucideIcon { anchors.centerIn: parent; name: principle.icon; size: 14; color: OB.ink2 }
        }
        Column {
            width: principle.width - 28 - 14
            spacing: 3
            Text {
                text: principle.title
                textFormat: Text.PlainText
                font: Fonts.ui(14, Font.Medium)
                color: OB.ink
            }
            Text {
                width: parent.width
                text: principle.body
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: OB.ink3
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 12 * 1.2 + 1.4
                topPadding: 0.7
                bottomPadding: 0.7
            }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The card under the pointer while an inbox row is dragged (InboxDragGhost):
// the source mark, the title and "Linear · 30m", on a raised card turned a
// little clockwise.
Item {
    id: ghost

    required property var task

    width: 270 + 28
    height: card.height + 28

    Rectangle {
        id: card
        x: 14
        y: 14
        width: 270
        height: line.implicitHeight + 20
        radius: 10
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        rotation: 1.2
        KitShadow {
            z: -1
            radius: 10
            blurRadius: 14
            offsetY: 6
            color: V8.shadow
        }
        Row {
            id: line
            x: 14
            y: 10
            width: parent.width - 28
            spacing: 10
            InboxSourceIcon {
                y: 2
                task: ghost.task
            }
            Column {
                width: parent.width - 14 - parent.spacing
                spacing: 3
                Text {
                    width: parent.width
                    text: ghost.task.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: V8.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: InboxRows.ghostLine(ghost.task)
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}

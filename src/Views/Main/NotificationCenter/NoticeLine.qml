import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The full row of a notice that stands on its own: the unread dot (its place
// kept when read, so the tiles line up), the tile of where it came from, the
// title with the time, and up to two lines of its text. While the pointer is
// over it, the read and delete buttons stand where the time was. A click opens
// the notice. Titles and texts come from tools and calendars and are drawn as
// plain text.
KitButton {
    id: line
    objectName: "noticeLine"

    // The notice's row record (NotificationCenterModel's rowMap).
    required property var row
    property bool rowHovered: false
    signal toggleRead()
    signal remove()

    readonly property bool read: row.isRead

    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    implicitHeight: Math.max(dotColumn.height, body.implicitHeight) + 20
    Accessible.name: row.title

    contentItem: Item {
        Item {
            id: dotColumn
            x: 6
            y: 10
            width: 6
            height: 19
            Rectangle {
                objectName: "unreadDot"
                y: 13
                width: 6
                height: 6
                radius: 3
                color: GK.gold
                opacity: line.read ? 0 : 1
                Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
            }
        }
        NoticeTile {
            id: tile
            x: dotColumn.x + dotColumn.width + 10
            y: 10
            source: line.row.source
            tool: line.row.tool
            kind: line.row.kind
            size: 30
        }
        Column {
            id: body
            x: tile.x + tile.width + 10
            y: 10
            width: line.width - x - 12
            spacing: 3

            Item {
                width: parent.width
                height: title.implicitHeight
                Text {
                    id: title
                    objectName: "noticeTitle"
                    width: parent.width - (time.visible ? time.implicitWidth + 4 : 0)
                    text: line.row.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, line.read ? Font.Medium : Font.DemiBold)
                    color: line.read ? Theme.ink2 : Theme.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: time
                    objectName: "noticeTime"
                    anchors.right: parent.right
                    anchors.baseline: title.baseline
                    visible: !line.rowHovered
                    text: line.row.when
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: Theme.ink3
                }
            }
            Text {
                objectName: "noticeBody"
                width: parent.width
                visible: text !== ""
                text: line.row.body
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: line.read ? Theme.ink3 : Theme.ink2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }
    }

    HoverActions {
        objectName: "hoverActions"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 7
        anchors.rightMargin: 8
        read: line.read
        visible: opacity > 0.01
        opacity: line.rowHovered ? 1 : 0
        scale: line.rowHovered || Motion.reduceMotion ? 1 : 0.9
        Behavior on opacity { MotionEase { curve: GK.hover } }
        Behavior on scale { MotionEase { curve: GK.hover } }
        onToggleRead: line.toggleRead()
        onRemove: line.remove()
    }
}

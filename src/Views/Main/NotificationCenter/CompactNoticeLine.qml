import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A notice inside an opened stack, on one line 34 points high: the unread
// dot, the reference (an issue key) in the mono face, the title and the time;
// while hovered the read and delete buttons take the time's place. A click
// opens the notice. Drawn as plain text.
KitButton {
    id: line
    objectName: "compactNoticeLine"

    required property var row
    property bool rowHovered: false
    signal toggleRead()
    signal remove()

    readonly property bool read: row.isRead

    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    implicitHeight: 34
    Accessible.name: row.partsTitle

    contentItem: Item {
        Row {
            x: 10
            width: parent.width - 20
            height: parent.height
            spacing: 8

            Rectangle {
                objectName: "unreadDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 5
                height: 5
                radius: 2.5
                color: GK.gold
                opacity: line.read ? 0 : 1
            }
            Text {
                id: ref
                anchors.verticalCenter: parent.verticalCenter
                visible: line.row.ref !== ""
                text: line.row.ref
                textFormat: Text.PlainText
                font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                color: Theme.ink3
            }
            Text {
                objectName: "compactTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - (time.visible ? time.implicitWidth + 6 : 6)
                text: line.row.partsTitle
                textFormat: Text.PlainText
                font: Fonts.ui(12.5, line.read ? Font.Normal : Font.Medium)
                color: line.read ? Theme.ink2 : Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: time
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: !line.rowHovered
            text: line.row.when
            textFormat: Text.PlainText
            font: Fonts.ui(11)
            color: Theme.ink3
        }
    }

    HoverActions {
        objectName: "hoverActions"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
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

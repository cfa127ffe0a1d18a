import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A link that reveals what it holds below it: its chevron turns a quarter while
// open, and the content comes in from 4 points above with a fade.
Column {
    id: root

    property string title
    property bool open: false
    default property alias content: holder.data

    width: parent ? parent.width : implicitWidth
    spacing: 10

    SettingsButtonStyle {
        id: link
        objectName: "disclosure"
        kind: "link"
        text: root.title
        onClicked: root.open = !root.open
        implicitWidth: linkRow.implicitWidth
        contentItem: Row {
            id: linkRow
            spacing: 6
            LucideIcon {
                name: "chevron-right"
                size: 12
                color: link.foreground
                anchors.verticalCenter: parent.verticalCenter
                rotation: root.open ? 90 : 0
                Behavior on rotation { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide } }
            }
            Text {
                text: root.title
                textFormat: Text.PlainText
                font: link.font
                color: link.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Item {
        id: reveal
        width: root.width
        visible: opacity > 0
        opacity: root.open ? 1 : 0
        height: visible ? holder.implicitHeight : 0
        Behavior on opacity { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
        Column {
            id: holder
            width: root.width
            y: Motion.reduceMotion ? 0 : (1 - reveal.opacity) * -4
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The search box at the top of the open rail. It looks like a text field but is
// a button that opens the command palette; it keeps no text.
GKScaleStyle {
    id: field

    pressScale: 0.98
    focusRadius: 9
    implicitHeight: 32
    text: "Search"
    containmentMask: RoundedMask { target: field; radius: 9 }
    Accessible.role: Accessible.EditableText
    Accessible.name: "Search"

    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.text: KeyGlyphs.hint("Search", "\u2318K")
    QQC2.ToolTip.delay: 700

    HoverHandler { cursorShape: Qt.IBeamCursor }

    // Behind the label: the shadow and the field's face.
    Item {
        anchors.fill: parent
        z: -1

        KitShadow {
            radius: 9
            color: V8.shadow
            opacity: field.hovering ? 1 : 0.5
            blurRadius: field.hovering ? 5 : 2
            offsetY: 1
            Behavior on opacity { MotionEase { curve: V8.motion.hover } }
        }
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: V8.raised
            border.width: 1
            border.color: field.hovering ? Theme.withOpacity(V8.ink3, 0.6) : V8.line
            antialiasing: true
            Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
    }

    contentItem: Item {
        implicitHeight: 32

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 14
                color: field.hovering ? V8.ink2 : V8.ink3
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Search"
                textFormat: Text.PlainText
                font: Fonts.ui(13)
                color: V8.ink3
            }
        }
        GKKeyCap {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: KeyGlyphs.text("\u2318K")
        }
    }
}

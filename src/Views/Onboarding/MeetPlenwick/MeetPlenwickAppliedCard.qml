import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A change the assistant has already made, with Undo or Redo; the newest
// takes Ctrl+Z (Ctrl+Shift+Z once undone) unless a text field keeps it.
Rectangle {
    id: applied
    objectName: "appliedCard"
    property string title
    property string detail
    property bool undone: false
    property bool isLatest: false
    property var toggle: null

    implicitHeight: appliedRow.implicitHeight + 20
    radius: 10
    color: undone ? OB.rowFocus : V8.accentSoft
    border.width: 1
    border.color: undone ? OB.hairline : OB.goldChipEdge
    antialiasing: true
    Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }

    Shortcut {
        sequence: applied.undone ? "Ctrl+Shift+Z" : "Ctrl+Z"
        enabled: applied.isLatest && applied.enabled
        onActivated: if (applied.toggle) applied.toggle()
    }

    Row {
        id: appliedRow
        x: 12
        y: 10
        width: applied.width - 24
        spacing: 10
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: applied.undone ? "calendar-x" : "calendar-check"
            size: 15
            color: applied.undone ? OB.ink3 : OB.gold
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: appliedRow.width - 15 - chip.width - 20
            spacing: 1
            Text {
                objectName: "appliedTitle"
                width: parent.width
                text: applied.undone ? qsTr("Hold removed") : applied.title
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: OB.ink
                elide: Text.ElideRight
            }
            Text {
                objectName: "appliedDetail"
                width: parent.width
                text: applied.detail
                textFormat: Text.PlainText
                font: {
                    const f = Fonts.ui(11)
                    f.strikeout = applied.undone
                    return f
                }
                color: OB.ink3
                wrapMode: Text.Wrap
            }
        }
        GKScaleStyle {
            id: chip
            objectName: "appliedToggle"
            anchors.verticalCenter: parent.verticalCenter
            pressScale: 0.95
            focusPolicy: Qt.NoFocus
            Accessible.name: applied.undone ? qsTr("Redo") : qsTr("Undo")
            onClicked: if (applied.toggle) applied.toggle()
            contentItem: Rectangle {
                implicitWidth: chipRow.implicitWidth + 16
                implicitHeight: chipRow.implicitHeight + 8
                radius: 6
                color: OB.well
                antialiasing: true
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: applied.undone ? qsTr("Redo") : qsTr("Undo")
                        font: Fonts.ui(11.5, Font.Medium)
                        color: OB.ink2
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: KeyGlyphs.text(applied.undone ? "\u21e7\u2318Z" : "\u2318Z")
                        font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                        color: OB.ink3
                    }
                }
            }
        }
    }
}

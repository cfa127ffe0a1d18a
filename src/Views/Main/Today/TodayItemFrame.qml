import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The frame every Today row shares: the start and end in a time column, a
// coloured bar, the title line (its items given as the frame's children) with
// the meta line under it, and a trailing slot; 16 points of air above and
// below, a soft rule at the foot, dimmed while the item is over.
Item {
    id: frame

    property string startText
    property string endText
    property color bar: V8.ink3
    property string meta: ""
    property bool past: false
    // The title line's items, in a row 21 points high, each centred on it.
    default property alias title: titleLine.data
    // The width the title line has.
    readonly property real titleRoom: textColumn.width
    // What sits after the text column, aligned to its top.
    property alias trailing: trailingSlot.data
    // What lies under the whole row, behind its content: its click, its drag, its menu.
    property alias underlay: underlaySlot.data

    implicitHeight: Math.max(timeColumn.implicitHeight, 3 + barShape.height, textColumn.implicitHeight) + 32
    opacity: past ? 0.45 : 1
    Behavior on opacity { MotionEase { curve: V8.motion.hover } }

    Item {
        id: underlaySlot
        anchors.fill: parent
    }

    Column {
        id: timeColumn
        y: 16
        width: 80
        spacing: 3
        Text {
            objectName: "startText"
            height: 17
            text: frame.startText
            textFormat: Text.PlainText
            font: Fonts.ui(13, Font.Normal, Fonts.Monospaced)
            color: V8.ink
        }
        Text {
            objectName: "endText"
            height: 16
            text: frame.endText
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
            color: V8.ink3
        }
    }

    Rectangle {
        id: barShape
        objectName: "bar"
        x: 80
        y: 16 + 3
        width: 3
        height: 38
        radius: 2
        color: frame.bar
        antialiasing: true
    }

    Column {
        id: textColumn
        x: barShape.x + barShape.width + 18
        y: 16
        width: Math.max(0, trailingSlot.x - x - (trailingSlot.width > 0 ? 12 : 0))
        spacing: 5
        Row {
            id: titleLine
            height: 21
            spacing: 8
        }
        Text {
            objectName: "metaText"
            visible: frame.meta !== ""
            width: parent.width
            height: 17
            text: frame.meta
            textFormat: Text.PlainText
            font: Fonts.ui(13)
            color: V8.ink3
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // A row of what is shown, so a hidden trailing view leaves the text its room.
    Row {
        id: trailingSlot
        x: frame.width - width
        y: 16
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: V8.lineSoft
    }
}

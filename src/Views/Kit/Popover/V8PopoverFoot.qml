import QtQuick
import Plenwick.Kit

// The footer strip of a card: the caller's content in a row (8 pt apart) on the
// canvas colour under a hairline, `leading` points in from the leading edge and
// 12 from the trailing one, as wide as its parent and at least 50 pt tall. A row
// narrower than the room is centred; content that spreads itself out can take
// `contentWidth`.
Rectangle {
    id: root

    property real leading: 16
    default property alias content: row.data
    readonly property real contentWidth: Math.max(0, width - leading - 12)

    width: parent ? parent.width : implicitWidth
    implicitWidth: leading + row.implicitWidth + 12
    implicitHeight: Math.max(50, row.implicitHeight + 20)
    color: V8.canvas

    Row {
        id: row
        spacing: 8
        x: root.leading + Math.max(0, (root.contentWidth - implicitWidth) / 2)
        anchors.verticalCenter: parent.verticalCenter
    }
    Rectangle {
        width: parent.width
        height: 1
        color: V8.lineSoft
    }
}

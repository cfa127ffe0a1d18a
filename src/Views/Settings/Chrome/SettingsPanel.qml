import QtQuick
import Plenwick.Kit

// A raised panel behind a block of settings content: `horizontal` and
// `vertical` points of room around it, corner radius 12, a 1-point outline.
Rectangle {
    id: root

    property real horizontal: 16
    property real vertical: 12
    default property alias content: box.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: box.implicitWidth + 2 * horizontal
    implicitHeight: box.childrenRect.height + 2 * vertical
    radius: 12
    color: V8.raised
    border.width: 1
    border.color: V8.line
    antialiasing: true

    Item {
        id: box
        x: root.horizontal
        y: root.vertical
        width: root.width - 2 * root.horizontal
        height: childrenRect.height
    }
}

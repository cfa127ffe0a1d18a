import QtQuick
import Plenwick.Kit

// One row of a card's form: a 15 pt Lucide icon in V8.ink3, 12 pt before the
// caller's content, padded 16 pt at the sides and 10 pt above and below, as wide
// as its parent and at least `minHeight` tall; with `rule`, a hairline over its
// top edge.
Item {
    id: root

    property string icon: "circle"
    property real minHeight: 44
    property bool rule: false
    default property alias content: holder.data
    // The width left for the content.
    readonly property real contentWidth: holder.width

    width: parent ? parent.width : implicitWidth
    implicitWidth: 16 + 15 + 12 + holder.childrenRect.width + 16
    implicitHeight: Math.max(minHeight, Math.max(15, holder.childrenRect.height) + 20)

    LucideIcon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 15
        color: V8.ink3
    }
    Item {
        id: holder
        x: 16 + 15 + 12
        width: Math.max(0, root.width - x - 16)
        height: childrenRect.height
        anchors.verticalCenter: parent.verticalCenter
    }
    Rectangle {
        visible: root.rule
        width: parent.width
        height: 1
        color: V8.lineSoft
    }
}

import QtQuick
import Plenwick.Kit

// A rounded highlight in `fill` behind its content while the pointer is over it
// or while `isActive` (a selected row or tab). Hover changes fade with GK.hover;
// a change of `isActive` is drawn at once (the caller animates it if it wants).
Item {
    id: root

    property real radius: 8
    property color fill: GK.hoverFill
    property bool isActive: false
    readonly property bool hovering: hover.hovered
    default property alias content: holder.data

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: GK.hover } }

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        opacity: root.isActive ? 1 : root.hoverLevel
        antialiasing: true
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    HoverHandler { id: hover }
}

import QtQuick
import Plenwick.Kit

// Shows its content only while the row that holds it is hovered: it fades in
// with Motion.hover, sliding 4 pt in from `edge` (Qt.LeftEdge, the leading side,
// or Qt.RightEdge, the trailing side; only a fade with reduce motion). Hidden, it
// takes no clicks or hover, yet stays readable to accessibility tools.
Item {
    id: root

    property bool isHovering: false
    property int edge: Qt.RightEdge
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: isHovering ? 1 : 0
    // Disabled items let clicks through to what lies under them.
    enabled: isHovering

    Behavior on opacity { MotionEase { curve: Motion.hover } }

    transform: Translate {
        x: root.isHovering || Motion.reduceMotion ? 0 : (root.edge === Qt.LeftEdge ? -4 : 4)
        Behavior on x { MotionEase { curve: Motion.hover } }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}

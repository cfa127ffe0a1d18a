import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A panel row's padding and hover: 16 points each side and 7 above and below,
// and a rounded highlight 6 points in from the row's edges while the pointer is
// anywhere on it. The row's content is its one child, as wide as the padding leaves.
Item {
    id: chrome
    default property alias content: holder.data
    readonly property alias hovered: hover.hovered

    implicitHeight: holder.childrenRect.height + 14

    Rectangle {
        x: 6
        width: chrome.width - 12
        height: chrome.height
        radius: 8
        color: V8.hover
        opacity: chrome.hoverLevel
        antialiasing: true
    }
    property real hoverLevel: hover.hovered ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }
    HoverHandler { id: hover }

    Item {
        id: holder
        x: 16
        y: 7
        width: chrome.width - 32
        height: childrenRect.height
    }
}

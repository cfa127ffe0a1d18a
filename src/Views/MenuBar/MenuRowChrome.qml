import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A panel row's hover: a rounded highlight 6 points in from the row's edges
// while the pointer is anywhere on it. The row lays its content out itself,
// 16 points in on each side (`inset`) and 7 above and below, and takes the
// content's height plus that padding.
Item {
    id: chrome
    readonly property alias hovered: hover.hovered
    readonly property real inset: 16

    Rectangle {
        x: 6
        width: chrome.width - 12
        // The row's own height: a row that leaves gives up its room at once
        // but keeps its highlight as it goes.
        height: chrome.implicitHeight
        radius: 8
        color: V8.hover
        opacity: chrome.hoverLevel
        // Nothing to draw until the pointer first comes.
        visible: chrome.hoverLevel > 0
        antialiasing: true
    }
    property real hoverLevel: hover.hovered ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }
    HoverHandler { id: hover }
}

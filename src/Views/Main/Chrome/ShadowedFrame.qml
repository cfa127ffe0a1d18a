import QtQuick
import Plenwick.Kit

// The frame a frameless window draws where the desktop composites: its card
// inset by the frame's margin, a hairline round the card and the card's shadow
// in the margin, which is otherwise see-through; a band of the margin next to
// the card resizes the window. The frame's children fill the card. With no
// frame, or a zero margin (maximised, full screen, tiled to fill the screen),
// the card fills the window and nothing more is drawn.
Item {
    id: root

    // The window's margins: anything with left, top, right and bottom (the
    // program's ShadowFrame); null draws no frame.
    property var frame: null
    // How far past the card the pointer resizes the window.
    property real resizeBand: 8

    readonly property real leftMargin: frame ? frame.left : 0
    readonly property real topMargin: frame ? frame.top : 0
    readonly property real rightMargin: frame ? frame.right : 0
    readonly property real bottomMargin: frame ? frame.bottom : 0
    readonly property bool shadowed: leftMargin > 0 || topMargin > 0 || rightMargin > 0 || bottomMargin > 0

    default property alias content: card.data
    // The item the card's content fills (for content put in from C++).
    readonly property Item contentArea: card

    anchors.fill: parent

    Item {
        id: cardArea
        objectName: "frameCard"
        x: root.leftMargin
        y: root.topMargin
        width: root.width - root.leftMargin - root.rightMargin
        height: root.height - root.topMargin - root.bottomMargin

        ElevationModifier {
            level: Elevation.E3
            radius: 0
            visible: root.shadowed
        }

        Item {
            id: card
            anchors.fill: parent
        }

        // Just outside the card, so it covers none of its content.
        Rectangle {
            objectName: "frameBorder"
            anchors.fill: parent
            anchors.margins: -1
            color: "transparent"
            border.width: 1
            border.color: V8.line
            visible: root.shadowed
        }
    }

    // The band outside the card; inside it the window's own edges resize it.
    Item {
        x: cardArea.x - Math.min(root.resizeBand, root.leftMargin)
        y: cardArea.y - Math.min(root.resizeBand, root.topMargin)
        width: cardArea.width + Math.min(root.resizeBand, root.leftMargin) + Math.min(root.resizeBand, root.rightMargin)
        height: cardArea.height + Math.min(root.resizeBand, root.topMargin) + Math.min(root.resizeBand, root.bottomMargin)
        visible: root.shadowed

        WindowResizeEdges {
            edge: root.resizeBand
            corner: root.resizeBand + 12
        }
    }
}

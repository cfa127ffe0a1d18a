import QtQuick
import Plenwick.Kit

// The grip at a card's bottom edge. It reports the edge's vertical travel while
// dragged (after 3 points) and the drag's end; it shows the up-down cursor.
Item {
    id: handle

    property color color: V8.accent
    signal changed(real dy)
    signal ended()

    readonly property bool dragging: area.dragging
    // The grip shows (the pointer over it, or dragging it).
    readonly property bool shown: area.containsMouse || area.dragging

    height: 7

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        width: 18
        height: 2
        radius: 1
        color: handle.color
        opacity: handle.shown ? 0.55 : 0
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    MouseArea {
        id: area

        property real startY: 0
        property bool dragging: false

        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.SizeVerCursor
        onPressed: (mouse) => {
            startY = mapToItem(null, mouse.x, mouse.y).y
            dragging = false
        }
        onPositionChanged: (mouse) => {
            if (!pressed)
                return
            const dy = mapToItem(null, mouse.x, mouse.y).y - startY
            if (!dragging && Math.abs(dy) < 3)
                return
            dragging = true
            handle.changed(dy)
        }
        onReleased: finish()
        onCanceled: finish()
        function finish() {
            if (!dragging)
                return
            dragging = false
            handle.ended()
        }
    }
}

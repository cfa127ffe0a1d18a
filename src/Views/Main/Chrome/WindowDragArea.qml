import QtQuick

// An empty area that moves the window: press anywhere on it and drag. A double
// click maximises the window or restores it, as title bars do on this desktop.
// Where the window manager does not move windows for the program (a bare X
// server), dragging does nothing.
//
// A press starts at most one move. The window manager takes the pointer for
// the move and keeps its release, so the press here may seem to go on after
// the move: a pointer event delivered with the button still down (as when the
// manager lets the pointer go) must not start a second move, which the
// manager would run with no button held, the window following the pointer
// until the next click.
Item {
    id: root

    // The window it moves (tests give a stand-in).
    property var window: Window.window

    MouseArea {
        id: area

        // Set by a press, spent by the move it starts.
        property bool armed: false
        property point pressedAt

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton

        onPressed: (mouse) => {
            armed = true
            pressedAt = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: (mouse) => {
            if (!armed || !(mouse.buttons & Qt.LeftButton)) return
            if (Math.abs(mouse.x - pressedAt.x) < Qt.styleHints.startDragDistance
                && Math.abs(mouse.y - pressedAt.y) < Qt.styleHints.startDragDistance) return
            armed = false
            if (root.window) root.window.startSystemMove()
        }
        onReleased: armed = false
        onCanceled: armed = false
        onDoubleClicked: {
            if (!root.window) return
            if (root.window.visibility === Window.Maximized) root.window.showNormal()
            else root.window.showMaximized()
        }
    }
}

import QtQuick

// An empty area that moves the window: press anywhere on it and drag. A double
// click maximises the window or restores it, as title bars do on this desktop.
// Where the window manager does not move windows for the program (a bare X
// server), dragging does nothing.
Item {
    id: root

    readonly property var window: Window.window

    DragHandler {
        target: null
        onActiveChanged: if (active && root.window) root.window.startSystemMove()
    }
    TapHandler {
        onDoubleTapped: {
            if (!root.window) return
            if (root.window.visibility === Window.Maximized) root.window.showNormal()
            else root.window.showMaximized()
        }
    }
}

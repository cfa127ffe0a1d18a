import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The panel of the menu-bar item: a frameless window that closes when it loses
// the focus, as tall as its content. On a compositing desktop its corners are
// rounded and see-through; without one it is drawn square and opaque.
Window {
    id: panel

    // Set before each opening by the application: the desktop composites windows.
    property bool rounded: false

    objectName: "menuBarPanel"
    title: "Plenwick Panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360
    height: view.implicitHeight
    color: rounded ? "transparent" : MenuTone.solidGlass

    onActiveChanged: if (!active) panel.hide()

    MenuBarView {
        id: view
        anchors.fill: parent
        rounded: panel.rounded
        windowIsGlass: !panel.rounded
    }
}

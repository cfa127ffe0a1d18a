import QtQuick
import Plenwick.Core
import Plenwick.Views

// The panel of the menu-bar item: a frameless window that closes when it loses
// the focus, as tall as its content.
Window {
    id: panel

    required property var label

    objectName: "menuBarPanel"
    title: "Plenwick Panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360
    height: view.implicitHeight
    color: "transparent"

    onActiveChanged: if (!active) panel.hide()

    MenuBarView {
        id: view
        anchors.fill: parent
        shown: panel.visible
        active: panel.active
        onOpenMain: AppWindows.openMain()
        onQuit: Qt.quit()
    }
}

import QtQuick
import QtQuick.Controls
import Plenwick.Views

// The main window: it draws its own frame, as applications on this desktop do
// (its views place the window buttons and the strip that moves it; the edges
// resize it), keeps the menu commands in a menu button at the top right of its
// title area, and holds application-wide shortcuts for them around the main
// window's root view.
ApplicationWindow {
    id: window

    required property var commands

    objectName: "main"
    title: "Plenwick"
    width: 1400
    height: 880
    flags: Qt.Window | Qt.FramelessWindowHint

    MainWindow {
        anchors.fill: parent
    }

    WindowMenuButton {
        objectName: "windowMenuButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: window.commands.menus
    }

    WindowResizeEdges {}

    // The shortcuts live here, but the main window is only ever hidden, never
    // destroyed, so they work from every window of the program.
    Repeater {
        model: window.commands.commands
        delegate: Item {
            required property var modelData
            Shortcut {
                sequence: modelData.shortcut
                enabled: modelData.shortcut !== "" && modelData.enabled
                context: Qt.ApplicationShortcut
                onActivated: modelData.trigger()
            }
        }
    }
}

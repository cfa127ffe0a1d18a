import QtQuick
import QtQuick.Controls
import Plenwick.Views

// The main window: the menu commands in its menu bar, application-wide
// shortcuts for them, and the main window's root view.
ApplicationWindow {
    id: window

    required property var commands

    objectName: "main"
    title: "Plenwick"
    width: 1400
    height: 880

    menuBar: MenuBar {
        CommandMenu { menu: window.commands.menus[0] }
        CommandMenu { menu: window.commands.menus[1] }
        CommandMenu { menu: window.commands.menus[2] }
        CommandMenu { menu: window.commands.menus[3] }
    }

    MainWindow {
        anchors.fill: parent
    }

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

    component CommandMenu: Menu {
        id: commandMenu
        required property var menu

        title: menu.title
        width: 320

        Repeater {
            model: commandMenu.menu.items
            delegate: MenuItem {
                id: item
                required property var modelData
                readonly property bool isSeparator: modelData.separator

                text: isSeparator ? "" : modelData.title
                enabled: !isSeparator && modelData.enabled
                height: isSeparator ? 9 : implicitHeight
                onTriggered: modelData.trigger()

                contentItem: Item {
                    implicitWidth: title.implicitWidth + keys.implicitWidth + 24
                    implicitHeight: title.implicitHeight

                    Text {
                        id: title
                        visible: !item.isSeparator
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.text
                        font: item.font
                        color: item.palette.windowText
                        opacity: item.enabled ? 1 : 0.4
                    }
                    Text {
                        id: keys
                        visible: !item.isSeparator
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.shortcutText
                        font: item.font
                        color: item.palette.windowText
                        opacity: item.enabled ? 0.6 : 0.3
                    }
                    Rectangle {
                        visible: item.isSeparator
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: item.palette.mid
                    }
                }
            }
        }
    }
}

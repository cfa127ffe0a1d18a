import QtQuick
import QtQml.Models
import QtQuick.Controls as QC

// The window's main menu (WindowMenuButton): the program's menus ("Plenwick",
// "File", "View", "Help") with their commands and key combinations.
// `menus` are the application's command menus (AppMenu objects).
QC.Menu {
    id: mainMenu
    objectName: "windowMenu"

    required property var menus

    Instantiator {
        model: mainMenu.menus
        delegate: CommandMenu {
            required property var modelData
            menu: modelData
        }
        onObjectAdded: (index, object) => mainMenu.insertMenu(index, object)
        onObjectRemoved: (index, object) => mainMenu.removeMenu(object)
    }

    // One of the program's menus and its commands.
    component CommandMenu: QC.Menu {
        id: commandMenu
        required property var menu

        title: menu.title
        width: 320

        Repeater {
            model: commandMenu.menu.items
            delegate: QC.MenuItem {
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
                        textFormat: Text.PlainText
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

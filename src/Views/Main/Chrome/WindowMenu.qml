import QtQuick
import QtQml.Models
import Plenwick.Kit

// The window's main menu (WindowMenuButton): the program's menus ("Plenwick",
// "File", "View", "Help") with their commands and key combinations.
// `menus` are the application's command menus (AppMenu objects).
KitMenu {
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
    component CommandMenu: KitMenu {
        id: commandMenu
        required property var menu

        title: menu.title
        minimumWidth: 240

        Repeater {
            model: commandMenu.menu.items
            delegate: KitMenuItem {
                required property var modelData

                separator: modelData.separator
                text: separator ? "" : modelData.title
                hint: separator ? "" : modelData.shortcutText
                enabled: !separator && modelData.enabled
                onTriggered: modelData.trigger()
            }
        }
    }
}

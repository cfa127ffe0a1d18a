import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The shell's menus: the window menu with its View menu open (commands and
// their keys), and the calendars list's "+" menu of accounts to add.
Item {
    id: scene

    Component.onCompleted: UserDefaults.setValue("v8.railOpen", true)

    // The program's menus as the window menu reads them.
    function command(title, keys, enabled) {
        return { separator: false, title: title, shortcutText: keys ? KeyGlyphs.text(keys) : "", enabled: enabled !== false,
                 trigger: () => {} }
    }
    readonly property var separator: ({ separator: true, title: "", shortcutText: "", enabled: false, trigger: () => {} })
    readonly property var menus: [
        { title: "Plenwick", items: [command("Check for Updates\u2026"), command("Settings\u2026", "\u2318,"), separator,
                                     command("Sign Out"), separator, command("Quit Plenwick", "\u2318Q")] },
        { title: "File", items: [command("New Event\u2026", "\u2318N"), command("New Task\u2026", "\u21E7\u2318N"),
                                 command("Find a Time\u2026")] },
        { title: "View", items: [command("Bigger Text", "\u2318+"), command("Smaller Text", "\u2318-"),
                                 command("Actual Size Text", "\u23180"), separator, command("Day", "\u23181"),
                                 command("Week", "\u23182"), command("Month", "\u23183"), separator,
                                 command("Today", "\u2318T"), command("Previous", "\u2318\u2190"),
                                 command("Next", "\u2318\u2192"), separator, command("Refresh", "\u2318R", false)] },
        { title: "Help", items: [command("Plenwick Help & FAQ"), command("Contact Us")] },
    ]

    MainWindow {
        id: window
        anchors.fill: parent
    }
    WindowMenuButton {
        id: menuButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: scene.menus
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    Timer {
        interval: 600
        running: true
        onTriggered: {
            scene.find(window, "addCalendarAccount").clicked()
            menuButton.toggleMenu()
            viewMenu.start()
        }
    }
    Timer {
        id: viewMenu
        interval: 200
        onTriggered: menuButton.menu.itemAt(2).triggered()
    }
}

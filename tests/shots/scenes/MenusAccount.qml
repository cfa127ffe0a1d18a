import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The right-click menu of an account in the open rail's calendars list.
Item {
    id: scene

    Component.onCompleted: UserDefaults.setValue("v8.railOpen", true)

    MainWindow {
        id: window
        anchors.fill: parent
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
            const header = scene.find(window, "accountHeader")
            header.parent.contextMenu.popup(header, 40, header.height)
        }
    }
}

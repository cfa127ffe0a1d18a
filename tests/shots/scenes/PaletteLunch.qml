import QtQuick
import Plenwick.Core
import Plenwick.Views

// The command palette over the fixture's week with "lunch with sam tomorrow"
// typed: finding a time with Sam, the ready-made lunch marked Alt+Return and
// free, the ask row, then Sam among the people and the matching events.
ShellCalendar {
    id: scene
    mode: CalendarModes.Week
    property string typed: "lunch with sam tomorrow"
    commandPalette: Component { CommandPalette {} }

    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    Component.onCompleted: shell.paletteOpen = true
    Component.onDestruction: shell.paletteOpen = false
    Timer {
        interval: 100
        running: true
        onTriggered: {
            const palette = scene.find(scene, "commandPalette")
            if (!palette || scene.typed === "") return
            palette.field.text = scene.typed
            palette.model.query = scene.typed
        }
    }
}

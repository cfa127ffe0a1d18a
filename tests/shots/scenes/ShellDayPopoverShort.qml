import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window, short, with the rail open and the month layout: the day
// popover of the overflowing Tuesday has more room above its button than
// below, and opens above it, inside the page under the toolbar.
ShellCalendar {
    id: scene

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
        interval: 500
        running: true
        onTriggered: {
            const cell = scene.find(scene, "monthCell-2025-01-14")
            const overflow = cell ? scene.find(cell, "overflowButton") : null
            if (overflow) overflow.button.clicked()
        }
    }
}

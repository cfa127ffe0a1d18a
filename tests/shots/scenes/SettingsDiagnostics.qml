import QtQuick
import Plenwick.Views

// The General page scrolled to its Support group with the diagnostics panel
// open: the fixture's account, its calendars and the log.
SettingsView {
    id: view
    pages: ({ general: generalPage })
    Component {
        id: generalPage
        GeneralSettings { showDiagnostics: true }
    }
    Timer {
        interval: 300
        running: true
        onTriggered: {
            const slot = view.findChild("slot_general")
            if (slot) slot.scrollToEnd()
        }
    }
    function findChild(name) {
        const stack = [view]
        while (stack.length) {
            const item = stack.pop()
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        }
        return null
    }
}

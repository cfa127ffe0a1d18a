import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The quick-create card making a task with its due-date picker open: the picker
// under "Add a due date", kept inside the card's leading edge.
Rectangle {
    id: scene
    color: V8.canvas

    Component.onCompleted: {
        const today = Store.today
        NewIntent.pendingKind = NewIntent.Task
        NewIntent.pendingText = "Write report"
        Store.selection.promptForSlot(today, new Date(today.getFullYear(), today.getMonth(), today.getDate(), 19, 0))
    }
    Component.onDestruction: Store.selection.slotPrompt = undefined

    function find(item, name) {
        if (item.objectName === name && item.visible) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }
    // Once the card has come in.
    Timer {
        interval: 500
        running: true
        onTriggered: {
            const due = scene.find(scene, "quickCreateDueField")
            if (due) due.openState.open = "due"
        }
    }

    DayHeaderRow {
        id: header
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    TimeGridView {
        anchors.fill: parent
        anchors.topMargin: header.height
        strip: Store.navigation.gridStrip
        startHour: 14
    }
}

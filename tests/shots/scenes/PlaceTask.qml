import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// An inbox task being placed: its marker in the next free slot on Tuesday and
// the place-task card beside it, "Click any slot to move it" and Schedule.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        const task = Store.taskStore.tasksFor("inbox").find(t => t.title === "Write the release notes")
        Store.selection.promptToSchedule(task.id)
    }
    Component.onDestruction: {
        Store.selection.slotPrompt = undefined
        Store.selection.selectedTaskID = undefined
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
        startHour: 8
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The quick-create card making a task: "Write report" on a free afternoon slot,
// with the task's rows (list, calendar block, notes) and "Add without a time".
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        const today = Store.today
        NewIntent.pendingKind = NewIntent.Task
        NewIntent.pendingText = "Write report"
        Store.selection.promptForSlot(today, new Date(today.getFullYear(), today.getMonth(), today.getDate(), 19, 0))
    }
    Component.onDestruction: Store.selection.slotPrompt = undefined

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

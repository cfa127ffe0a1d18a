import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The quick-create card with a blank line on an hour's slot: the when line and
// the first three inbox tasks offered the hour, the first one highlighted.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        const today = Store.today
        Store.selection.promptForSlot(today, new Date(today.getFullYear(), today.getMonth(), today.getDate(), 19, 0))
        Store.selection.setPromptDuration(60)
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

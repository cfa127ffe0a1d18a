import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The inbox tray as the assistant's side column shows it, 400 points wide,
// beside the fixture's week: the hint and Place all, the chips for every source
// waiting, and the rows, the first offering the next free slot.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        TaskSamples.save()
        TaskSamples.addWeek()
    }
    Component.onDestruction: TaskSamples.restore()

    Row {
        anchors.fill: parent
        Item {
            width: parent.width - 401
            height: parent.height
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
        Rectangle { width: 1; height: parent.height; color: V8.line }
        InboxTray {
            width: 400
            height: parent.height
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// A quick-create prompt on Tuesday at 16:30 for an hour: the new item's preview
// block in its slot, titled "New event" with its range; beside the grid the
// block's short forms (15 and 30 minutes) and a 45-minute one on a bare column.
Rectangle {
    id: scene
    color: V8.canvas

    Component.onCompleted: {
        const tuesday = Store.today
        Store.selection.promptForSlot(tuesday, new Date(tuesday.getFullYear(), tuesday.getMonth(), tuesday.getDate(), 16, 30))
        Store.selection.setPromptDuration(60)
    }
    Component.onDestruction: Store.selection.slotPrompt = undefined

    Item {
        id: week
        width: parent.width - 300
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
            startHour: 13
        }
    }

    Rectangle {
        x: week.width
        width: 1
        height: parent.height
        color: V8.line
    }

    // The block's sizes on a bare column, an hour every 56 points.
    Item {
        x: week.width + 40
        y: 60
        width: 220
        height: 4 * 56
        Repeater {
            model: 5
            Rectangle {
                required property int index
                y: index * 56
                width: parent.width
                height: 1
                color: V8.lineSoft
            }
        }
        Repeater {
            model: [{ hour: 0, minutes: 15 }, { hour: 1, minutes: 30 }, { hour: 2, minutes: 45 }]
            QuickCreateSlotPreview {
                required property var modelData
                x: 3
                y: modelData.hour * 56 + 1.5
                width: parent.width - 6
                day: Store.today
                start: new Date(Store.today.getTime() + (9 + modelData.hour) * 3600000)
                duration: modelData.minutes
                hourHeight: 56
            }
        }
    }
}

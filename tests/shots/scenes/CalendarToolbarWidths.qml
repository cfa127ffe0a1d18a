import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The calendar toolbar on the fixture's week (or `mode`) at three widths:
// everything, then without the summary, segmented switch and New label, then
// without the year.
Rectangle {
    id: scene
    color: V8.canvas

    property int mode: CalendarModes.Week
    property string previousMode: ""

    Column {
        x: 20
        y: 20
        spacing: 16
        Repeater {
            model: [1240, 640, 470]
            delegate: Column {
                id: widthRow
                required property int modelData
                spacing: 4
                Text { text: widthRow.modelData + " pt"; font: Theme.F.caption; color: V8.ink3 }
                Rectangle {
                    width: widthRow.modelData
                    height: 56
                    color: V8.canvas
                    border.width: 1
                    border.color: V8.lineSoft
                    CalendarToolbar { anchors.fill: parent }
                }
            }
        }
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(mode)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

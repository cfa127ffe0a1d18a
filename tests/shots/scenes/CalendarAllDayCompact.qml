import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The week's chrome, the toolbar over the all-day lane, with the lane showing
// two items per day: Wednesday's two people away share one group.
// The time grid under it is the grid's own scene.
Item {
    id: scene

    property string previousMode: ""
    property var previousLane: null

    CalendarView {
        anchors.fill: parent
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        previousLane = Store.settings.allDayRow
        Store.navigation.setMode(CalendarModes.Week)
        CalendarShell.setAllDayRow(Store, AllDayMode.Compact)
    }
    Component.onDestruction: {
        if (previousMode !== "") Store.navigation.setMode(previousMode)
        if (previousLane !== null) CalendarShell.setAllDayRow(Store, previousLane)
    }
}

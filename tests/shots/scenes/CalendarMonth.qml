import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The calendar page in the month layout: the fixture's January, Tuesday the
// 14th today, with the toolbar over it.
Item {
    id: scene

    property string previousMode: ""

    CalendarView {
        id: calendar
        anchors.fill: parent
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Month)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

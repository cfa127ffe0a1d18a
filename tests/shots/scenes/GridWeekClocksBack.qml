import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The week, weekend shown, whose Sunday the clocks go back (Sunday 31 October 2027) in Berlin, from midnight.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        Store.navigation.setMode(CalendarModes.Week)
        Store.navigation.jump(new Date(2027, 9, 31, 12))
    }
    Component.onDestruction: Store.navigation.setMode(CalendarModes.Week)

    DayHeaderRow {
        id: header
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    TimeGridView {
        anchors.fill: parent
        anchors.topMargin: header.height
        strip: Store.navigation.gridStrip
        startHour: 0
    }
}

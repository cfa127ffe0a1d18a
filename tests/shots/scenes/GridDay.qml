import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The fixture's Tuesday in day mode: one wide column, its overlaps side by side.
Rectangle {
    color: V8.canvas

    Component.onCompleted: Store.navigation.setMode(CalendarModes.Day)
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
        startHour: 8
    }
}

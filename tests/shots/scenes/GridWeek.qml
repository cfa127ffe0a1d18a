import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The fixture's week in the time grid: the headings, Tuesday's overlapping
// meetings, the focus block holding a scheduled task, the now line and pill,
// and the past faded.
Rectangle {
    color: V8.canvas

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

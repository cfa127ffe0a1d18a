import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The product picture of the week beside the sign-in form: the program's own
// Calendar page on the fixture's week (a Tuesday at 10:12). Redrawn with
// `plenwick-shots --showcase src/Views/Main/Resources`.
Rectangle {
    id: picture
    color: V8.canvas
    property string previousMode: ""
    property bool ready: false

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Week)
        ready = true
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)

    // Built once the page is in week mode, so the grid opens at its start hour.
    Loader {
        anchors.fill: parent
        active: picture.ready
        sourceComponent: CalendarView {
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }
}

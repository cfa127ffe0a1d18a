import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Samples
import Plenwick.Views

// The main window on the fixture's week with the find-time card open for
// `request`; with `held` the planner keeps thinking, so the card shows its
// skeleton.
Item {
    id: scene

    property string request
    property bool held: false

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", false)
        Store.navigation.setMode(CalendarModes.Week)
        window.shell.page = ShellState.Calendar
        AssistantSamples.holdPlans(held)
        window.shell.openFindTime(request)
    }
    Component.onDestruction: AssistantSamples.holdPlans(false)

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ calendar: calendarPage })
    }
    Component {
        id: calendarPage
        CalendarView {
            trailingClearance: 40
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}

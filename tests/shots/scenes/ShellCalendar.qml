import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window as the program shows it, on the fixture, with the Calendar
// page in the month layout and the rail open.
Item {
    property string previousMode: ""

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", true)
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode("month")
        window.shell.page = ShellState.Calendar
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ calendar: calendarPage })
    }
    Component {
        id: calendarPage
        CalendarView { trailingClearance: 40 }
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}

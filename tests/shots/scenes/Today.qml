import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window on the Today page with the rail open, on the fixture's
// Tuesday at 10:12: the date, the greeting, the day's sentence, the schedule
// with its bars, the now marker under the design review that runs, its
// minutes left and Join, and the evening line.
Item {
    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", true)
        window.shell.page = ShellState.Today
    }

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ today: todayPage, calendar: calendarPage })
    }
    Component {
        id: todayPage
        TodayPage {}
    }
    Component {
        id: calendarPage
        Item {}
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}

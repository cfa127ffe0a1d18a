import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window as the program shows it, on the fixture, with the Calendar
// page in the layout `mode` names (the month unless told) and the rail open.
// With `allPages` the window has every page of the program, each with its rail entry.
Item {
    id: calendarScene
    property int mode: CalendarModes.Month
    property bool allPages: false
    property string previousMode: ""
    property Component commandPalette: null
    readonly property alias shell: window.shell

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", true)
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(mode)
        window.shell.page = ShellState.Calendar
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)

    MainWindow {
        id: window
        anchors.fill: parent
        pages: calendarScene.allPages ? ({ today: todayPage, calendar: calendarPage, tasks: tasksPage, plenwick: plenwickPage })
                        : ({ calendar: calendarPage })
        commandPalette: calendarScene.commandPalette
    }
    Component {
        id: calendarPage
        CalendarView {
            trailingClearance: 40
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }
    Component {
        id: todayPage
        TodayPage {}
    }
    Component {
        id: tasksPage
        TasksPage { trailingClearance: 40 }
    }
    Component {
        id: plenwickPage
        PlenwickPage {
            needsYouView: Component { PlenwickNeedsYouList {} }
            doneView: Component { PlenwickDoneList {} }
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

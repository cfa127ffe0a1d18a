import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Today page of a day with nothing on it: the fixture's Tuesday with its
// account's calendars switched off and its planned task taken off the day
// (both put back afterwards): the now marker and "Nothing on the calendar today".
Item {
    property var unplanned: []
    readonly property string account: Store.session.email

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", false)
        Store.setAccount(account, false)
        unplanned = Store.taskStore.scheduledTasksOn(Store.now)
        for (const task of unplanned)
            Store.taskStore.unschedule(task)
        window.shell.page = ShellState.Today
    }
    Component.onDestruction: {
        Store.setAccount(account, true)
        for (const task of unplanned)
            Store.taskStore.schedule(task, task.scheduledStart, undefined, true)
    }

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ today: todayPage })
    }
    Component {
        id: todayPage
        TodayPage {}
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}

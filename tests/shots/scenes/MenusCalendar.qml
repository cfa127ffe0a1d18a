import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The calendar's menus: the all-day lane's right-click menu of modes on the
// week, and the narrow toolbar's menu of views.
Rectangle {
    id: scene
    color: V8.canvas

    property string previousMode: ""

    CalendarView {
        id: calendar
        width: parent.width
        height: parent.height - 110
    }

    Rectangle {
        id: narrow
        x: 20
        y: scene.height - 90
        width: 640
        height: 56
        color: V8.canvas
        border.width: 1
        border.color: V8.lineSoft
        CalendarToolbar {
            id: toolbar
            anchors.fill: parent
        }
    }

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    // Once the week's lane is built.
    Timer {
        interval: 200
        running: true
        repeat: true
        onTriggered: {
            const lane = scene.find(calendar, "allDayRow")
            if (!lane) return
            running = false
            scene.find(toolbar, "viewMenu").clicked()
            lane.showModeMenu(360, 20)
        }
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Week)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

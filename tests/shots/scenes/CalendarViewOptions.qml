import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The week's chrome with the calendars and view options menu open: the
// account's calendars, weekends, declined events, the all-day modes and the
// card text size.
Item {
    id: scene

    property string previousMode: ""

    CalendarView {
        id: calendar
        anchors.fill: parent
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

    Timer {
        interval: 300
        running: true
        onTriggered: scene.find(calendar, "viewOptions").clicked()
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Week)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

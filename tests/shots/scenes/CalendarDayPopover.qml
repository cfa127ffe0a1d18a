import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The month layout with the day popover open on Tuesday the 14th, whose
// events and task do not fit its cell.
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
        interval: 400
        running: true
        onTriggered: {
            const cell = scene.find(calendar, "monthCell-2025-01-14")
            const overflow = cell ? scene.find(cell, "overflowButton") : null
            if (overflow) overflow.button.clicked()
        }
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Month)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

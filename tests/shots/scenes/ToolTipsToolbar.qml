import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A tool tip as the pointer resting on the toolbar's "Next" button shows it:
// under the button, clear of the buttons beside it; over it when the toolbar
// sits at the bottom of the window (`atBottom`).
Rectangle {
    id: scene
    color: V8.canvas

    property bool atBottom: false
    property string previousMode: ""

    Rectangle {
        x: 20
        y: scene.atBottom ? scene.height - height - 12 : 12
        width: scene.width - 40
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

    Timer {
        interval: 300
        running: true
        onTriggered: scene.find(toolbar, "nextButton").hovering = true
    }

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Week)
    }
    Component.onDestruction: if (previousMode !== "") Store.navigation.setMode(previousMode)
}

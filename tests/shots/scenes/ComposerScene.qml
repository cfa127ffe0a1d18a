import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Samples
import Plenwick.Views

// The main window on the fixture's week with the event composer docked in the
// right-hand panel, its draft filled in as a user would: a start and length,
// a title, a guest found by typing part of a name, a place and a note.
Item {
    id: scene

    property date at
    property int minutes: 30
    property string title
    // Typed into the guests field; the first match is added.
    property string guest
    property string place
    property string notes

    property Item sheet: null
    // The composer comes with the panel: fill it in once it is there.
    Timer {
        interval: 20
        repeat: true
        running: scene.sheet === null
        onTriggered: scene.sheet = scene.find(window, "newEventSheet")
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

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", false)
        Store.navigation.setMode(CalendarModes.Week)
        window.shell.page = ShellState.Calendar
        Store.events.composeEvent(at)
    }
    Component.onDestruction: Store.selection.closeInspector()

    onSheetChanged: {
        if (!sheet) return
        const model = sheet.model
        model.setDuration(minutes)
        model.title = title
        model.location = place
        model.notes = notes
        if (guest !== "") {
            sheet.guests.state.query = guest
            sheet.guests.state.submit()
        }
        // The keyboard back in the title, as after typing it.
        Qt.callLater(() => sheet.titleField.forceActiveFocus())
        settle.start()
    }
    // The look-ups' waits (free/busy, then the suggested times) run on the fixture's clock.
    Timer {
        id: settle
        interval: 60
        repeat: true
        property int passes: 0
        onTriggered: {
            EventSamples.passTime(300)
            if (++passes >= 6) stop()
        }
    }

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ calendar: calendarPage })
        eventComposer: Component { NewEventSheet { trailingClearance: 40 } }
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

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The cards' context menus, opened as a right-click opens them: a meeting the
// user organises (join, open, cancel, copy the link, its account) and a
// scheduled task with its Duration sub-menu open.
Rectangle {
    id: scene
    color: V8.canvas

    component Label: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
    }

    Label { x: 40; y: 24; text: "EVENT CARD" }
    EventBlock {
        id: eventCard
        x: 40
        y: 44
        width: 170
        height: 64
        event: CardSamples.event("meeting")
    }

    Label { x: 480; y: 24; text: "TASK CARD, DURATION SUB-MENU" }
    TaskBlock {
        id: taskCard
        x: 480
        y: 44
        width: 170
        height: 64
        task: CardSamples.scheduledTask()
    }

    Timer {
        interval: 300
        running: true
        onTriggered: {
            eventCard.pointerArea.menuRequested(70, 30)
            taskCard.pointerArea.menuRequested(70, 30)
            durations.start()
        }
    }
    Timer {
        id: durations
        interval: 200
        onTriggered: taskCard.contextMenu.itemAt(1).triggered()
    }

    Component.onCompleted: Store.navigation.setMode(CalendarModes.Week)
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// A meeting's card selected with the pointer on it, as the week draws it at 15
// minutes, 30 minutes and an hour: the join button stays inside the selection
// ring, cut to the card's height on the 15-minute card.
Rectangle {
    id: scene
    color: V8.canvas

    property string previousMode: ""
    readonly property var meeting: CardSamples.event("meeting")

    Component.onCompleted: {
        previousMode = Store.navigation.calendarMode
        Store.navigation.setMode(CalendarModes.Week)
        Store.selection.selectedEventID = meeting.id
    }
    Component.onDestruction: {
        Store.selection.selectedEventID = undefined
        if (previousMode !== "") Store.navigation.setMode(previousMode)
    }

    component Label: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
    }

    component Slot: Column {
        id: slot
        property string title
        property real cardHeight: 19
        property real cardWidth: 160
        default property alias card: holder.data
        spacing: 6
        Label { text: slot.title }
        Item {
            id: holder
            width: slot.cardWidth
            height: slot.cardHeight
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 22
        Row {
            spacing: 22
            Slot {
                title: "WEEK, 15 MINUTES"
                EventBlock { anchors.fill: parent; event: scene.meeting; hover: true }
            }
            Slot {
                title: "WEEK, 30 MINUTES"
                cardHeight: 26
                EventBlock { anchors.fill: parent; event: scene.meeting; hover: true }
            }
            Slot {
                title: "WEEK, TALL"
                cardHeight: 56
                EventBlock { anchors.fill: parent; event: scene.meeting; hover: true }
            }
        }
    }
}

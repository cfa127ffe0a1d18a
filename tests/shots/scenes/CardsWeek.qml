import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The calendar's cards as the week view draws them, from the fixture's records:
// a meeting with the pointer on it (join button), an unanswered invitation, a
// declined one, a cancelled event, time the assistant holds, a short stand-up,
// and scheduled tasks (tall, short, and one completed).
Rectangle {
    id: scene
    color: V8.canvas

    Component.onCompleted: Store.navigation.setMode(CalendarModes.Week)

    component Label: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
    }

    component Slot: Column {
        id: slot
        property string title
        property real cardHeight: 64
        default property alias card: holder.data
        spacing: 6
        width: 150
        Label { text: slot.title }
        Item {
            id: holder
            width: slot.width
            height: slot.cardHeight
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 22

        Slot {
            title: "MEETING, HOVERED"
            EventBlock { anchors.fill: parent; event: CardSamples.event("meeting"); hover: true }
        }
        Slot {
            title: "WAITING ON YOU"
            EventBlock { anchors.fill: parent; event: CardSamples.event("waiting") }
        }
        Slot {
            title: "DECLINED"
            EventBlock { anchors.fill: parent; event: CardSamples.event("declined") }
        }
        Slot {
            title: "CANCELLED"
            EventBlock { anchors.fill: parent; event: CardSamples.event("cancelled") }
        }
        Slot {
            title: "HELD, TALL"
            cardHeight: 110
            EventBlock { anchors.fill: parent; event: CardSamples.event("held"); isHeld: true }
        }
        Slot {
            title: "SHORT, HOVERED"
            cardHeight: 24
            EventBlock { anchors.fill: parent; event: CardSamples.event("short"); hover: true }
        }
        Slot {
            title: "LONG TITLE"
            cardHeight: 92
            EventBlock { anchors.fill: parent; event: CardSamples.event("meeting"); textScale: 1.0 }
        }
        Slot {
            title: "TASK"
            cardHeight: 64
            TaskBlock { anchors.fill: parent; task: CardSamples.scheduledTask() }
        }
        Slot {
            title: "TASK, SHORT"
            cardHeight: 26
            TaskBlock { anchors.fill: parent; task: CardSamples.scheduledTask() }
        }
        Slot {
            title: "TASK, HELD"
            cardHeight: 64
            TaskBlock { anchors.fill: parent; task: CardSamples.scheduledTask(); isHeld: true }
        }
    }
}

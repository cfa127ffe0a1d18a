import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The calendar's cards as the day view draws them: a tall meeting with the
// pointer on it (join button with the service's name, detail line, the
// assistant's note as a chip), an unanswered invitation with a longer note, a
// declined and a cancelled event, held time, a compact meeting, and tasks.
Rectangle {
    id: scene
    color: V8.canvas

    Component.onCompleted: Store.navigation.setMode(CalendarModes.Day)
    Component.onDestruction: Store.navigation.setMode(CalendarModes.Week)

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
        width: 420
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
            title: "MEETING, HOVERED, WITH A NOTE"
            cardHeight: 84
            EventBlock { anchors.fill: parent; event: CardSamples.event("meeting"); hover: true; note: "Bring the Q3 numbers" }
        }
        Slot {
            title: "WAITING ON YOU, LONG NOTE"
            cardHeight: 110
            EventBlock {
                anchors.fill: parent
                event: CardSamples.event("waiting")
                note: "Sam wants to settle the roadmap order before Friday's demo; the sync retry work is on the list."
            }
        }
        Slot {
            title: "DECLINED"
            cardHeight: 56
            EventBlock { anchors.fill: parent; event: CardSamples.event("declined") }
        }
        Slot {
            title: "CANCELLED"
            cardHeight: 56
            EventBlock { anchors.fill: parent; event: CardSamples.event("cancelled") }
        }
        Slot {
            title: "HELD"
            cardHeight: 56
            EventBlock { anchors.fill: parent; event: CardSamples.event("held"); isHeld: true }
        }
        Slot {
            title: "COMPACT, HOVERED"
            cardHeight: 28
            EventBlock { anchors.fill: parent; event: CardSamples.event("meeting"); hover: true; note: "Q3 numbers" }
        }
        Slot {
            title: "TASK"
            cardHeight: 64
            TaskBlock { anchors.fill: parent; task: CardSamples.scheduledTask() }
        }
        Slot {
            title: "TASK, COMPACT"
            cardHeight: 28
            TaskBlock { anchors.fill: parent; task: CardSamples.scheduledTask() }
        }
    }
}

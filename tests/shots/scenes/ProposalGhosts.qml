import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The assistant's proposal ghosts in each of their shapes, at rest: a short
// one, a tall one in a week column (the title over three lines), a tall one
// in a day column with its time and second line, one overlapping a block (its
// thick rim and shadow), a hold for a work item, and one under the pointer
// with its answers and its tooltip.
Rectangle {
    id: scene
    color: V8.canvas

    component Label: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
    }

    component Slot: Column {
        id: slot
        property string title
        property real ghostWidth: 420
        property real ghostHeight: 60
        default property alias ghost: holder.data
        spacing: 6
        width: Math.max(ghostWidth, 200)
        Label { text: slot.title }
        Item {
            id: holder
            width: slot.ghostWidth
            height: slot.ghostHeight
        }
    }

    function row(id, title, secondary, workTime) {
        const start = new Date(2026, 4, 13, 10, 0)
        const end = new Date(2026, 4, 13, 11, 30)
        return {
            action: AssistantSamples.proposal(id, "Hold time for " + title.toLowerCase()),
            title: title, workTime: workTime === true, start: start, end: end,
            secondary: secondary, detail: ""
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 22

        Slot {
            title: "SHORT"
            ghostWidth: 200
            ghostHeight: 24
            ProposalGhost { anchors.fill: parent; ghostItem: scene.row("g-short", "Review the launch notes", "") }
        }
        Slot {
            title: "TALL, WEEK COLUMN"
            ghostWidth: 200
            ghostHeight: 72
            ProposalGhost {
                anchors.fill: parent
                ghostItem: scene.row("g-week", "Fix the calendar sync retry before the release goes out", "")
            }
        }
        Slot {
            title: "TALL, DAY COLUMN"
            ProposalGhost {
                anchors.fill: parent
                ghostItem: scene.row("g-day", "Fix the calendar sync retry", "Wednesday's morning is open after the stand-up.")
            }
        }
        Slot {
            title: "OVERLAPPING A BLOCK"
            ProposalGhost {
                anchors.fill: parent
                overlapping: true
                ghostItem: scene.row("g-over", "Draft the Q3 plan", "It runs beside the design review.")
            }
        }
        Slot {
            title: "WORK ITEM, SHORT, WIDE"
            ghostHeight: 28
            ProposalGhost { anchors.fill: parent; ghostItem: scene.row("g-work", "Work on the sync retry", "", true) }
        }
        Slot {
            title: "UNDER THE POINTER"
            ProposalGhost {
                anchors.fill: parent
                hover: true
                ghostItem: scene.row("g-hover", "Prepare the demo", "Before Friday's demo.")
            }
        }
    }
}

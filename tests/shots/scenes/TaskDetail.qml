import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The task detail card of the fixture's Linear task, given markdown notes
// (heading, emphasis, code, a link, nested items, numbered items, a quote, a
// code block, a rule and an image that cannot load), labels and a due day: as
// the popover shows it, and as the sheet shows it.
Rectangle {
    id: scene
    color: V8.desk

    readonly property string taskID: CardSamples.linearTaskWithNotes()

    Row {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        Rectangle {
            width: popover.width + 2
            height: popover.height + 2
            radius: 12
            color: Theme.canvas
            border.width: 1
            border.color: Theme.hairline
            clip: true
            TaskDetailCard {
                id: popover
                x: 1
                y: 1
                taskID: scene.taskID
            }
        }
        Rectangle {
            width: sheet.width + 2
            height: sheet.height + 2
            radius: 12
            color: Theme.canvas
            border.width: 1
            border.color: Theme.hairline
            clip: true
            TaskDetailCard {
                id: sheet
                x: 1
                y: 1
                taskID: CardSamples.scheduledTask().id
                asSheet: true
            }
        }
    }
}

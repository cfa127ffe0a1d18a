import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One task scheduled on a month cell's day: its check state and title. Dragging
// it moves the task to another day.
Item {
    id: row

    required property var task
    // What screen readers say: the title and the time.
    property string spokenName: task.title

    width: parent ? parent.width : 160
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenName
    implicitHeight: line.implicitHeight + 4

    Row {
        id: line
        x: 9
        y: 2
        width: parent.width - 18
        spacing: 5
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.task.isCompleted ? "circle-check" : "circle"
            size: 9
            color: V8.accent
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14
            text: row.task.title
            font: CalendarShell.struck(Fonts.card(11, Store.settings.eventTextScale, Font.Medium), row.task.isCompleted)
            color: V8.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    TaskDragModifier { task: row.task }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One task in the day popover: its completion check, title and time, and its
// short reference at its source. The row can be dragged onto the calendar.
Rectangle {
    id: row

    required property var task
    readonly property var start: task.scheduledStart

    width: parent ? parent.width : 320
    implicitHeight: content.implicitHeight + 14
    radius: 8
    color: { const fill = Palettes.task(Theme.dark).fill; return Qt.rgba(fill.r, fill.g, fill.b, fill.a * 0.7) }

    TaskDragModifier { task: row.task }

    Row {
        id: content
        x: 10
        y: 7
        width: parent.width - 20
        spacing: 10
        // The task's state; completing it from here waits for the store's completion operation.
        CheckCircle {
            anchors.verticalCenter: parent.verticalCenter
            isOn: row.task.isCompleted
            size: 14
            offColor: Theme.accent
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24 - reference.implicitWidth - 20
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: row.task.title
                font: CalendarShell.struck(Fonts.ui(12.5, Font.Medium), row.task.isCompleted)
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: row.start !== undefined && row.start !== null
                text: visible ? CalendarShell.timeRange(row.start, CalendarShell.taskEnd(row.task)) : ""
                font: Theme.F.meta
                color: Theme.textSecondary
            }
        }
        Text {
            id: reference
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: CalendarShell.sourceReference(row.task)
            font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
            color: Theme.textTertiary
        }
    }
}

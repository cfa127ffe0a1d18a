import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The when line's fields with their popovers open: on the left the end time's
// list (after the start, with how long each lies after it), on the right the
// day picker on the selected day's month with today marked.
Rectangle {
    id: scene
    color: V8.desk

    readonly property var start: new Date(2025, 0, 14, 10, 30)
    readonly property var end: new Date(2025, 0, 14, 11, 15)

    component WhenLine: Row {
        id: line
        property alias fields: lineState
        spacing: 4
        QtObject { id: lineState; property string open: "" }
        Text { text: "When"; font: Fonts.ui(13); color: V8.ink3; width: 52 }
        QCWhenField {
            openState: lineState
            field: "day"
            label: Text { text: QC.dayFormat(scene.start); font: Fonts.ui(13, Font.Medium); color: V8.ink }
            popover: QCDayPicker {
                selected: new Date(2025, 0, 20, 10, 30)
                today: Store.now
            }
        }
        Text { text: "·"; font: Fonts.ui(13); color: V8.ink3 }
        QCWhenField {
            openState: lineState
            field: "start"
            label: Text { text: TimeGrid.shortTime(scene.start); font: Fonts.ui(13, Font.Medium); color: V8.ink }
            popover: QCTimeList { day: scene.start; selected: scene.start }
        }
        Text { text: "–"; font: Fonts.ui(13); color: V8.ink3 }
        QCWhenField {
            openState: lineState
            field: "end"
            label: Text { text: QC.range(scene.start, scene.end).split(" – ")[1]; font: Fonts.ui(13, Font.Medium); color: V8.ink }
            popover: QCTimeList { day: scene.start; selected: scene.end; after: scene.start }
        }
    }

    Rectangle {
        x: 40; y: 40
        width: 420; height: 360
        radius: 14
        color: V8.raised
        border.color: V8.line
        WhenLine { id: endLine; x: 20; y: 20 }
    }
    Rectangle {
        x: 520; y: 40
        width: 420; height: 360
        radius: 14
        color: V8.raised
        border.color: V8.line
        WhenLine { id: dayLine; x: 20; y: 20 }
    }
    Timer {
        interval: 50
        running: true
        onTriggered: {
            endLine.fields.open = "end"
            dayLine.fields.open = "day"
        }
    }
}

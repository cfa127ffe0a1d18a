import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The box that previews a time range on the grid: the sweep, and the marker of
// a prompt that schedules a task.
Rectangle {
    id: ghost

    property var start
    property var end
    // Below 26 the text sits tight at the top; from 40 it also shows the length.
    property real boxHeight: height

    radius: 6
    color: V8.accentSoft
    border.color: V8.accent
    border.width: 1.5
    clip: true

    Column {
        x: 8
        y: ghost.boxHeight < 26 ? 2 : 6
        width: parent.width - 16
        spacing: 2
        Text {
            width: parent.width
            text: ghost.start && ghost.end ? TimeGrid.compactGridRange(ghost.start, ghost.end) : ""
            font: Fonts.ui(11, Font.DemiBold)
            color: V8.accent
            elide: Text.ElideRight
        }
        Text {
            visible: ghost.boxHeight >= 40
            text: ghost.start && ghost.end ? TimeGrid.duration(Math.floor((ghost.end - ghost.start) / 60000)) : ""
            font: Fonts.ui(11)
            color: V8.accent
            opacity: 0.7
        }
    }
}

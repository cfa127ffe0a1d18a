import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The fixture's week with the assistant's proposals standing as ghost blocks
// in their day columns, one beside the meeting it overlaps; the first one
// glimmers as if its card in the side column were under the pointer.
Rectangle {
    color: V8.canvas

    DayHeaderRow {
        id: header
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    TimeGridView {
        anchors.fill: parent
        anchors.topMargin: header.height
        strip: Store.navigation.gridStrip
        startHour: 8
    }
    Component.onCompleted: {
        const first = Store.assistant.proposals[0]
        if (first) Store.assistant.hoverOnCalendar(first.id, "scene")
    }
}

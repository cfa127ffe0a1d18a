import QtQuick
import Plenwick.Core
import Plenwick.Views

// The drop target over the task rows of one section of the Tasks page
// (ReorderDropDelegate): a dragged task that comes over a row's place takes
// it at once; dropped there it stays, taking the row's day where the store's
// rule says so. Places are one `rowHeight` under the other from the top, as
// the rows rest (not where a gliding row is drawn). `rows` is the section's
// rows model, `item` names the list the rows belong to; `moved` asks for the
// rows to be listed anew at once, so the next move meets the new order.
DropArea {
    required property var rows
    required property string item
    property real rowHeight: 44

    signal moved()

    function over(drag) {
        if (TaskReorder.over(rows, drag.y, rowHeight, item)) moved()
    }

    keys: ["app.plenwick.mac.task"]
    onEntered: (drag) => over(drag)
    onPositionChanged: (drag) => over(drag)
    onExited: TaskReorder.leave(rows)
    onDropped: (drop) => {
        TaskReorder.dropAt(rows, drop.y, rowHeight, item)
        drop.accept(Qt.MoveAction)
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Views

// The drop target over one task row of the Tasks page (ReorderDropDelegate):
// a dragged task that enters it takes the row's place at once; dropped here it
// stays, taking the row's day where the store's rule says so. `item` names the
// list the row belongs to.
DropArea {
    required property var target
    required property string item

    anchors.fill: parent
    keys: ["app.plenwick.mac.task"]
    onEntered: TaskReorder.enter(target, item)
    onDropped: (drop) => {
        TaskReorder.drop(target, item)
        drop.accept(Qt.MoveAction)
    }
}

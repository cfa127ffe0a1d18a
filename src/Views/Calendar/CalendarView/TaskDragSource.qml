import QtQuick
import Plenwick.Core
import Plenwick.Views

// Makes its parent a drag source of `task`: a drag carries the task under its
// drag type, marks it as the store's dragged task while it lasts, and clears
// that (and the drop preview) when it ends without being taken.
Item {
    id: source

    required property var task

    anchors.fill: parent
    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.MoveAction
    Drag.mimeData: ({ "app.plenwick.mac.task": CalendarShell.taskDragPayload(task) })
    Drag.active: handler.active
    Drag.onDragFinished: {
        if (Store.selection.draggingTask !== undefined && Store.selection.draggingTask.id === source.task.id) {
            Store.selection.draggingTask = undefined
            Store.selection.dropPreview = undefined
        }
    }

    DragHandler {
        id: handler
        target: null
        onActiveChanged: if (active) {
            Store.selection.dropPreview = undefined
            Store.selection.draggingTask = source.task
        }
    }
}

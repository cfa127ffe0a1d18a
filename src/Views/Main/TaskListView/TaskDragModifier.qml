import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Makes its parent a drag source of `task` (TaskDragModifier), the one way a
// task is dragged in the main window: task rows, inbox rows, month and day
// popover rows. Lifting publishes the task as the store's dragged task (and
// drops a stale grid preview); a carrier follows the pointer across the whole
// window under the task drag type, showing `preview` (else a picture of the
// parent) where the pointer holds it. Letting go drops the carrier on what lies
// under the pointer; the drag ends with the drag itself, and one that nothing
// took is cleared a moment later, the list's order put back (TaskReorder).
Item {
    id: modifier

    required property var task
    property bool dragEnabled: true
    property Component preview: null
    readonly property bool dragging: handler.active

    anchors.fill: parent

    DragHandler {
        id: handler
        target: null
        enabled: modifier.dragEnabled
        onActiveChanged: {
            if (active) {
                TaskReorder.lift(modifier.task)
                carrier.carry()
            } else {
                carrier.land()
                TaskReorder.release(modifier.task)
            }
        }
    }
    // Taken away in the middle of a drag: it ends there, without a drop.
    Component.onDestruction: if (handler.active) TaskReorder.release(modifier.task)

    Item {
        id: carrier
        objectName: "taskDragCarrier"
        // Where the press took the parent, kept for the picture's place.
        property point grab: Qt.point(0, 0)
        readonly property point at: handler.centroid.scenePosition

        width: 1
        height: 1
        visible: false
        z: 100000
        Drag.dragType: Drag.Internal
        Drag.keys: ["app.plenwick.mac.task"]
        Drag.hotSpot: Qt.point(0, 0)
        Drag.supportedActions: Qt.MoveAction

        function carry() {
            const window = modifier.Window.window
            grab = handler.centroid.pressPosition
            if (window) carrier.parent = window.contentItem
            x = Qt.binding(() => carrier.at.x)
            y = Qt.binding(() => carrier.at.y)
            visible = true
            Drag.active = true
        }
        function land() {
            if (Drag.active) Drag.drop()
            visible = false
            carrier.parent = modifier
        }

        Loader {
            active: carrier.visible
            x: -Math.min(carrier.grab.x, item ? item.width : 0)
            y: -Math.min(carrier.grab.y, item ? item.height : 0)
            sourceComponent: modifier.preview !== null ? modifier.preview : snapshot
        }
        Component {
            id: snapshot
            ShaderEffectSource {
                width: modifier.width
                height: modifier.height
                sourceItem: modifier.parent
                live: false
                hideSource: false
                opacity: 0.85
            }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The card of one block of a day column: the event card for an event, the task
// card for a scheduled task. The column sets the block (a gridBlock), the card's
// height, its day, whether it is being resized, whether the assistant holds it
// and its nesting depth; the text scale is the user's setting.
Item {
    id: root

    property var block
    property real cardHeight: height
    property var day
    property bool resizing: false
    property bool held: false
    property int depth: 0

    readonly property bool isEvent: block !== undefined && block !== null && block.isEvent
    readonly property real textScale: Store.settings.eventTextScale > 0 ? Store.settings.eventTextScale : 1.0
    // The colours the column draws around the card with (its resize handle).
    readonly property var palette: isEvent ? Palettes.resolved(Store.events.paletteForEvent(block.event), Theme.dark)
                                           : Palettes.task(Theme.dark)

    // The card's context menu, and its pointer area (clicks, menu, drags).
    readonly property var contextMenu: view.item ? view.item.contextMenu : null
    readonly property var pointerArea: view.item ? view.item.pointerArea : null
    // The card drawn, and its stacking order among the column's cards (raised
    // while hovered, resized, selected or just landed).
    readonly property Item cardView: view.item
    readonly property int stackingOrder: view.item ? view.item.z : Cards.stackingOrder(depth, false)

    // The card is chosen in one step with its block, so an event block never
    // gets a task card for a moment (and the other way round).
    Loader {
        id: view
        anchors.fill: parent
        sourceComponent: root.block === undefined || root.block === null ? null
                         : root.block.isEvent ? eventCard : taskCard
    }

    // A card plays its landing once, as it comes on screen: a card that stays in
    // its column through a drop is drawn anew (after the drop's own turn, as its
    // pointer area is still handling the release).
    function land() {
        Qt.callLater(root.reland)
    }
    function reland() {
        view.active = false
        view.active = true
    }
    Connections {
        target: DragController
        enabled: root.isEvent
        function onLanded(id) {
            if (id === root.block.event.id)
                root.land()
        }
    }
    Connections {
        target: Store.taskStore
        enabled: root.block !== undefined && root.block !== null && !root.isEvent
        function onLandedTaskIDChanged() {
            if (Store.taskStore.landedTaskID === root.block.task.id)
                root.land()
        }
    }

    Component {
        id: eventCard
        EventBlock {
            event: root.block.event
            justLanded: DragController.landedEvents.indexOf(root.block.event.id) >= 0
            day: root.day
            resizing: root.resizing
            isHeld: root.held
            textScale: root.textScale
            blockDepth: root.depth
        }
    }
    Component {
        id: taskCard
        TaskBlock {
            task: root.block.task
            resizing: root.resizing
            isHeld: root.held
            textScale: root.textScale
            blockDepth: root.depth
        }
    }
}

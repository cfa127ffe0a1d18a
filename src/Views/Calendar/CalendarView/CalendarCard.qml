import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The card of one block of a day column: the event card for an event, the task
// card for a scheduled task. The column sets the block (a gridBlock), the card's
// height, its day, whether it is being resized, whether the assistant holds it
// and its nesting depth; the text scale is the user's setting.
//
// A week holds hundreds of cards and nearly all of them sit still, so a card at
// rest is only its pointer and a plain face; the full card, with its motion and
// behaviour, is made while anything happens to the card (the pointer over it or
// pressing it, selection, a drag or resize, a landing) and let go once it is
// still again and its motions have finished. Its picture at rest is the face's.
Item {
    id: root

    property var block
    property real cardHeight: height
    property var day
    property bool resizing: false
    property bool held: false
    property int depth: 0

    readonly property bool hasBlock: block !== undefined && block !== null
    readonly property bool isEvent: hasBlock && block.isEvent
    readonly property real textScale: Store.settings.eventTextScale > 0 ? Store.settings.eventTextScale : 1.0
    // The colours the column draws around the card with (its resize handle).
    readonly property var palette: isEvent ? Palettes.resolved(Store.events.paletteForEvent(block.event), Theme.dark)
                                           : Palettes.task(Theme.dark)

    // The card's context menu, and its pointer (clicks, menu, drags).
    readonly property var contextMenu: view.item ? view.item.contextMenu : null
    readonly property CardPointer pointerArea: pointer
    // The full card while the card is live, else null; and its stacking order
    // among the column's cards (raised while hovered, resized, selected or just landed).
    readonly property Item cardView: view.item
    readonly property int stackingOrder: view.item ? view.item.z : Cards.stackingOrder(depth, false)

    readonly property bool compact: Cards.isCompact(height, textScale)
    readonly property bool dayView: Store.navigation.calendarMode === "day"
    readonly property bool selected: hasBlock && (isEvent ? Store.selection.selectedEventID === block.event.id
                                                          : Store.selection.selectedTaskID === block.task.id)
    readonly property bool dragSource: {
        if (!hasBlock) return false
        const dragged = isEvent ? Store.selection.draggingEvent : Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === (isEvent ? block.event.id : block.task.id)
    }
    readonly property bool landing: hasBlock && (isEvent ? DragController.landedEvents.indexOf(block.event.id) >= 0
                                                         : Store.taskStore.landedTaskID === block.task.id)
    readonly property bool faceDraws: hasBlock && Cards.restFaceDraws(isEvent, isEvent && Cards.isDeclined(block.event),
                                                                      held, compact, dayView)
    // Whether the full card is made. Kept by hand from the changes that may
    // alter it: the full card is made inside that change, and reports its own
    // rest as it changes, so no binding ever reads its own outcome.
    property bool live: false
    function updateLife() {
        live = hasBlock && Cards.needsLiveCard(faceDraws, hoverWatch.hovered, pointer.pressed, selected, dragSource,
                                               resizing, landing, view.item ? !view.item.atRest : false)
    }
    onHasBlockChanged: updateLife()
    onFaceDrawsChanged: updateLife()
    onSelectedChanged: updateLife()
    onDragSourceChanged: updateLife()
    onResizingChanged: updateLife()
    onLandingChanged: updateLife()
    Component.onCompleted: updateLife()
    // Set for a moment to make the full card anew (a landing in place).
    property bool remaking: false

    HoverHandler {
        id: hoverWatch
        onHoveredChanged: root.updateLife()
    }

    CardPointer {
        id: pointer
        anchors.fill: parent
        onPressedChanged: root.updateLife()
        // Who may move an event depends on the calendar's access too.
        draggable: {
            if (!root.isEvent) return root.hasBlock
            Store.events.derivedVersion
            return DragController.canDrag(root.block.event)
        }
    }

    // The face is made once for the block: a card is an event or a task for good.
    Loader {
        id: faceLoader
        anchors.fill: parent
        active: root.hasBlock
        visible: !view.item
        sourceComponent: CardFace {
            block: root.block
            isEvent: root.isEvent
            compact: root.compact
            dayView: root.dayView
            textScale: root.textScale
        }
    }

    // The card is chosen in one step with its block, so an event block never
    // gets a task card for a moment (and the other way round).
    Loader {
        id: view
        anchors.fill: parent
        active: root.live && !root.remaking
        sourceComponent: !root.hasBlock ? null : root.isEvent ? eventCard : taskCard
    }

    // A card plays its landing once, as it comes on screen: a card that stays in
    // its column through a drop is drawn anew (after the drop's own turn, as its
    // pointer is still handling the release).
    function land() {
        Qt.callLater(root.reland)
    }
    function reland() {
        root.remaking = true
        root.remaking = false
        root.updateLife()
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
        enabled: root.hasBlock && !root.isEvent
        function onLandedTaskIDChanged() {
            if (Store.taskStore.landedTaskID === root.block.task.id)
                root.land()
        }
    }

    Component {
        id: eventCard
        EventBlock {
            event: root.block.event
            justLanded: root.landing
            day: root.day
            resizing: root.resizing
            isHeld: root.held
            textScale: root.textScale
            blockDepth: root.depth
            givenPointer: pointer
            hover: hoverWatch.hovered
            pointerHovered: hoverWatch.hovered
            onAtRestChanged: root.updateLife()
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
            givenPointer: pointer
            hover: hoverWatch.hovered
            pointerHovered: hoverWatch.hovered
            onAtRestChanged: root.updateLife()
        }
    }
}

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
// rest is one C++ item, its pointer and its face; the full card, with its motion and
// behaviour, is made while anything happens to the card (the pointer over it or
// pressing it, selection, a drag or resize, a landing) and let go once it is
// still again and its motions have finished. Its picture at rest is the face's.
RestCard {
    id: root

    property var day
    property bool resizing: false
    property int depth: 0

    textScale: Store.settings.eventTextScale > 0 ? Store.settings.eventTextScale : 1.0
    dayView: Store.navigation.calendarMode === "day"
    dark: Theme.dark
    now: Store.now
    faceShown: !view.item

    // The colours the column draws around the card with (its resize grip).
    function palette() {
        return isEvent ? Palettes.resolved(Store.events.paletteForEvent(block.event), Theme.dark)
                       : Palettes.task(Theme.dark)
    }
    onGripShown: gripColor = palette().bar

    // The card's context menu, and its pointer (clicks, menu, drags).
    readonly property var contextMenu: view.item ? view.item.contextMenu : null
    readonly property CardPointer pointerArea: root
    // The full card while the card is live, else null; and its stacking order
    // among the column's cards (raised while hovered, resized, selected or just landed).
    readonly property Item cardView: view.item
    readonly property int stackingOrder: view.item ? view.item.z : Cards.stackingOrder(depth, false)

    readonly property bool selected: hasBlock && (isEvent ? Store.selection.selectedEventID === cardId
                                                          : Store.selection.selectedTaskID === cardId)
    readonly property bool dragSource: {
        if (!hasBlock) return false
        const dragged = isEvent ? Store.selection.draggingEvent : Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === cardId
    }
    readonly property bool landing: hasBlock && (isEvent ? DragController.landedEvents.indexOf(cardId) >= 0
                                                         : Store.taskStore.landedTaskID === cardId)
    // Whether the full card is made. Kept by hand from the changes that may
    // alter it: the full card is made inside that change, and reports its own
    // rest as it changes, so no binding ever reads its own outcome.
    property bool live: false
    function updateLife() {
        const wanted = hasBlock && Cards.needsLiveCard(faceDraws, hovered, pressed, selected,
                                                       dragSource, resizing, landing,
                                                       view.item ? !view.item.atRest : false)
        if (wanted === live)
            return
        live = wanted
        if (wanted)
            makeLiveCard()
        else
            view.source = ""
    }
    onHasBlockChanged: updateLife()
    onLookChanged: updateLife()
    onSelectedChanged: updateLife()
    onDragSourceChanged: updateLife()
    onResizingChanged: updateLife()
    onHoveredChanged: updateLife()
    // Who may move an event depends on the calendar's access too; asked as the
    // press begins.
    onPressedChanged: {
        if (pressed)
            draggable = hasBlock && (!isEvent || DragController.canDrag(block.event))
        updateLife()
    }
    // A card plays its landing once, as it comes on screen: a card that stays in
    // its column through a drop is drawn anew (after the drop's own turn, as its
    // pointer is still handling the release).
    onLandingChanged: {
        updateLife()
        if (landing)
            Qt.callLater(root.reland)
    }
    Component.onCompleted: updateLife()

    // The full card, made from its file while the card is live (a component
    // object per card would cost every card at rest).
    Loader {
        id: view
        anchors.fill: parent
        onLoaded: {
            item.resizing = Qt.binding(() => root.resizing)
            item.isHeld = Qt.binding(() => root.held)
            item.textScale = Qt.binding(() => root.textScale)
            item.blockDepth = Qt.binding(() => root.depth)
            item.hover = Qt.binding(() => root.hovered)
            item.pointerHovered = Qt.binding(() => root.hovered)
            // The record follows the block: a resize in progress, or a sync while
            // the card is live, hands the column a new one.
            const given = root.isEvent ? item.event : item.task
            if (root.isEvent) {
                item.event = Qt.binding(() => root.hasBlock && root.block.isEvent ? root.block.event : given)
                item.justLanded = Qt.binding(() => root.landing)
                item.day = Qt.binding(() => root.day)
            } else {
                item.task = Qt.binding(() => root.hasBlock && !root.block.isEvent ? root.block.task : given)
            }
            item.atRestChanged.connect(root.updateLife)
        }
    }
    // The event card for an event, the task card for a task, chosen in one step
    // with the block.
    function makeLiveCard() {
        const common = {
            givenPointer: root, resizing: resizing, isHeld: held, textScale: textScale, blockDepth: depth,
            hover: hovered, pointerHovered: hovered
        }
        if (isEvent) {
            common.event = block.event
            common.justLanded = landing
            common.day = day
            view.setSource("EventBlock.qml", common)
        } else {
            common.task = block.task
            view.setSource("TaskBlock.qml", common)
        }
    }
    function reland() {
        if (!live)
            return
        view.source = ""
        makeLiveCard()
    }
}

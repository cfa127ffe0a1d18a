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
    readonly property bool compact: Cards.isCompact(height, textScale)
    readonly property bool dayView: Store.navigation.calendarMode === "day"
    // What the face draws and the card's life reads of the block, read once.
    readonly property var look: hasBlock ? Cards.restLook(block, compact, dayView, Theme.dark, Store.now) : undefined

    // The colours the column draws around the card with (its resize handle).
    function palette() {
        return isEvent ? Palettes.resolved(Store.events.paletteForEvent(block.event), Theme.dark)
                       : Palettes.task(Theme.dark)
    }

    // The card's context menu, and its pointer (clicks, menu, drags).
    readonly property var contextMenu: view.item ? view.item.contextMenu : null
    readonly property CardPointer pointerArea: pointer
    // The full card while the card is live, else null; and its stacking order
    // among the column's cards (raised while hovered, resized, selected or just landed).
    readonly property Item cardView: view.item
    readonly property int stackingOrder: view.item ? view.item.z : Cards.stackingOrder(depth, false)

    readonly property bool selected: hasBlock && (isEvent ? Store.selection.selectedEventID === look.id
                                                          : Store.selection.selectedTaskID === look.id)
    readonly property bool dragSource: {
        if (!hasBlock) return false
        const dragged = isEvent ? Store.selection.draggingEvent : Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === look.id
    }
    readonly property bool landing: hasBlock && (isEvent ? DragController.landedEvents.indexOf(look.id) >= 0
                                                         : Store.taskStore.landedTaskID === look.id)
    readonly property bool faceDraws: hasBlock && Cards.restFaceDraws(isEvent, look.declined, held, compact, dayView)
    // Whether the full card is made. Kept by hand from the changes that may
    // alter it: the full card is made inside that change, and reports its own
    // rest as it changes, so no binding ever reads its own outcome.
    property bool live: false
    function updateLife() {
        const wanted = hasBlock && Cards.needsLiveCard(faceDraws, hoverWatch.hovered, pointer.pressed, selected,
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
    onFaceDrawsChanged: updateLife()
    onSelectedChanged: updateLife()
    onDragSourceChanged: updateLife()
    onResizingChanged: updateLife()
    // A card plays its landing once, as it comes on screen: a card that stays in
    // its column through a drop is drawn anew (after the drop's own turn, as its
    // pointer is still handling the release).
    onLandingChanged: {
        updateLife()
        if (landing)
            Qt.callLater(root.reland)
    }
    Component.onCompleted: updateLife()

    HoverHandler {
        id: hoverWatch
        onHoveredChanged: root.updateLife()
    }

    CardPointer {
        id: pointer
        anchors.fill: parent
        onPressedChanged: {
            // Who may move an event depends on the calendar's access too; asked
            // as the press begins.
            if (pressed)
                draggable = root.hasBlock && (!root.isEvent || DragController.canDrag(root.block.event))
            root.updateLife()
        }
    }

    CardFace {
        anchors.fill: parent
        visible: root.hasBlock && !view.item
        look: root.hasBlock ? root.look : ({ hue: {} })
        isEvent: root.isEvent
        compact: root.compact
        dayView: root.dayView
        textScale: root.textScale
        pixelRatio: root.pixelRatio
    }
    // The screen's pixel ratio, given by the column (one attached screen for all its cards).
    property real pixelRatio: 1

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
            item.hover = Qt.binding(() => hoverWatch.hovered)
            item.pointerHovered = Qt.binding(() => hoverWatch.hovered)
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
            givenPointer: pointer, resizing: resizing, isHeld: held, textScale: textScale, blockDepth: depth,
            hover: hoverWatch.hovered, pointerHovered: hoverWatch.hovered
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

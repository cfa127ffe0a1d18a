import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The open prompt's card over the grid's columns area, beside its slot: right of
// the slot's column when it fits, else left of it, near the slot but inside the
// visible part (TimeGrid.slotCard). A prompt that places a task shows
// PlaceTaskCard, made afresh for each task; a new item's prompt the quick-create
// card, made afresh for each session. A docked prompt, or one for a day
// not in the strip, shows nothing here. A move of the prompt glides the card.
Item {
    id: host

    required property var strip
    required property real hourHeight
    // What covers the top of the grid, and the columns area's scroll and visible height.
    property real topInset: 0
    property real scrollY: 0
    property real viewportHeight: 0

    readonly property var prompt: Store.selection.slotPrompt
    // Which card, and for what: a new key makes a fresh card.
    readonly property string cardKey: prompt === undefined ? ""
                                      : prompt.taskID !== undefined ? prompt.taskID
                                      : prompt.docked ? "" : "new:" + QC.session
    // The key of the card on show, "" for none; the card's own measuring moves it
    // but never remakes it.
    readonly property string shownKey: TimeGrid.showsSlotCard(prompt, strip, width) ? cardKey : ""
    // The card's last measured size; 0 until measured.
    property size cardSize: Qt.size(0, 0)
    readonly property var place: TimeGrid.slotCard(prompt, strip, width, cardSize.width, cardSize.height,
                                                   hourHeight, scrollY, viewportHeight, topInset)
    readonly property alias card: mover.card
    // The prompt's start the card was last placed for (ms), NaN before the first placement,
    // and the card's height then.
    property real placedStart: NaN
    property real placedHeight: 0
    // The pointer over the card, from its top; NaN while it is elsewhere.
    property real pointerY: NaN
    // Where the card was kept while it grew or shrank under the pointer; NaN while
    // it stands where its rule puts it.
    property real heldY: NaN

    function reposition() {
        if (!place.shown || prompt === undefined)
            return
        const start = prompt.start.getTime()
        // Only a move of the prompt glides; a new size or scroll re-places at once.
        const moved = !isNaN(placedStart) && start !== placedStart
        if (moved || isNaN(placedStart)) {
            heldY = NaN
        } else if (placedHeight > 0 && cardSize.height !== placedHeight) {
            // The card grew or shrank: with the pointer on it, what the pointer is on
            // stays put, as far as the card stays in sight.
            const kept = TimeGrid.keptSlotCardY(isNaN(heldY) ? mover.y : heldY, placedHeight, cardSize.height,
                                                pointerY, scrollY + topInset + 8, scrollY + viewportHeight - 24)
            if (!isNaN(kept))
                heldY = kept
        }
        mover.glide = moved
        mover.x = place.x
        mover.y = isNaN(heldY) ? place.y : heldY
        mover.glide = false
        placedStart = start
        placedHeight = cardSize.height
    }
    onPlaceChanged: reposition()
    onCardKeyChanged: {
        placedStart = NaN
        placedHeight = 0
        heldY = NaN
    }

    Item {
        id: mover

        property bool glide: false
        property Item card: null

        Behavior on x { enabled: mover.glide && !Motion.reduceMotion; MotionSpring { curve: Motion.snappy } }
        Behavior on y { enabled: mover.glide && !Motion.reduceMotion; MotionSpring { curve: Motion.snappy } }

        Repeater {
            model: host.shownKey !== "" ? [host.shownKey] : []
            delegate: Loader {
                id: placeCard
                required property string modelData
                // Named by their files, so the cards compile when first asked for, not with the grid.
                source: Qt.resolvedUrl(modelData.startsWith("new:") ? "../../QuickCreate/QuickCreateCard.qml"
                                                                    : "../../QuickCreate/PlaceTaskCard.qml")
                onLoaded: item.flipped = Qt.binding(() => host.place.flipped)
                HoverHandler {
                    onHoveredChanged: host.pointerY = hovered ? point.position.y : NaN
                    onPointChanged: if (hovered) host.pointerY = point.position.y
                }
                onWidthChanged: host.cardSize = Qt.size(width, height)
                onHeightChanged: host.cardSize = Qt.size(width, height)
                Component.onCompleted: {
                    mover.card = placeCard
                    host.cardSize = Qt.size(width, height)
                    host.reposition()
                }
                Component.onDestruction: if (mover.card === placeCard) mover.card = null
            }
        }
    }
}

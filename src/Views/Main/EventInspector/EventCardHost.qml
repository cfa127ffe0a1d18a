import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The overlay over the main column that shows the event details: one
// EventCard for the event the store has open, beside the calendar card it was
// opened at (which publishes its bounds while it is on screen), following it
// as it moves and kept inside the overlay. Another event replaces the card
// with a fresh one; each grows in from the side it stands on and shrinks away
// when it goes. A press anywhere else in the window closes it, unless a sheet
// (`sheetOpen`) or a menu is up.
Item {
    id: host
    objectName: "eventCardHost"

    property bool sheetOpen: false
    readonly property alias model: hostModel
    // The card on show, or null.
    property Item current: null
    // The card on show may open its editor (E asks for it through the window's keys).
    readonly property bool canEdit: current !== null && !current.leaving && current.card.model.present
                                    && current.card.model.mayEdit && !current.card.model.editing

    function edit() {
        if (canEdit) current.card.beginEditing()
    }

    EventCardHostModel {
        id: hostModel
        store: Store
        overlay: host
    }

    function swap() {
        if (current) current.leave()
        current = hostModel.eventID !== "" ? frameComponent.createObject(host, { eventID: hostModel.eventID }) : null
    }
    Connections {
        target: hostModel
        function onEventIDChanged() { host.swap() }
    }
    Component.onCompleted: swap()

    Component {
        id: frameComponent
        KitEffectFrame {
            id: frame

            required property string eventID
            property bool leaving: false
            // 0 out, 1 in place.
            property real amount: 0
            readonly property bool still: Motion.reduceMotion
            readonly property Item card: made
            property Item made: null
            // In place and still: its entrance has finished.
            readonly property bool settled: !leaving && !move.running && amount > 0.999

            x: hostModel.x
            y: hostModel.y
            z: leaving ? 0 : 1
            width: made ? made.width : 0
            height: made ? made.height : 0
            anchor: hostModel.growAnchor
            opacity: amount
            scale: still ? 1 : leaving ? 0.97 + 0.03 * amount : 0.96 + 0.04 * amount
            blur: still || leaving ? 0 : 6 * (1 - amount)

            function leave() {
                // The card stays where it stood while it goes.
                x = x
                y = y
                anchor = anchor
                leaving = true
                move.run(0, still ? KitCurves.growFade : V8.motion.exit)
            }

            CurveAnimation {
                id: move
                target: frame
                propertyName: "amount"
                epsilon: Motion.epsilonOpacity
                onFinished: if (frame.leaving) frame.destroy()
            }
            Component.onCompleted: {
                // Named by its file, so the card's types compile when details first open,
                // not with the window. Made straight into the frame (no loader's focus scope
                // in between), so the keys it gives up drop to the window as before.
                made = Qt.createComponent(Qt.resolvedUrl("EventCard.qml"))
                         .createObject(contentHolder, { eventID: frame.eventID, maxHeight: hostModel.maxCardHeight })
                made.maxHeight = Qt.binding(() => hostModel.maxCardHeight)
                made.enabled = Qt.binding(() => !frame.leaving)
                made.heightChanged.connect(() => { if (!frame.leaving) hostModel.cardHeight = made.height })
                hostModel.cardHeight = made.height
                move.run(1, still ? KitCurves.growFade : V8.motion.land)
            }

            // Presses outside the card close it; the press still reaches what it lands on.
            OutsideClickMonitor {
                enabled: !frame.leaving
                area: frame.made
                sheetOpen: host.sheetOpen
                onOutside: hostModel.close()
            }
        }
    }
}

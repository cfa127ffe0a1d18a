import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A card of a needs-you group (the group's list's delegate), in a file of its
// own so that the cards' types compile with the first card shown, not with the
// side column: most launches show none.
NeedsYouCard {
    id: card
    required property string key
    // Its row: besides the key, its group, the column's list and the group's
    // list (gone, as the row's values, while the card is torn down with them).
    required property var item
    readonly property var group: item.group
    readonly property var column: item.column
    readonly property var cards: item.view
    required property int index
    // Its place in the group, kept while it is being removed.
    property int place: index
    onIndexChanged: if (index >= 0) place = index
    readonly property sideFanIn fan: SideColumn.fanIn(place)
    // Still in its group: it leaves because the stack closes.
    // How it goes: "fold" back into its closing stack (it is still in
    // the group), "fan" out of an open group, or "exit" as it reported.
    readonly property string leave: !group ? "exit" : group.ids.indexOf(key) >= 0 ? "fold" : group.open ? "fan" : "exit"
    // The peek's or the plate's rect, which it grows out of (grown 0 → 1).
    readonly property var stackRect: group ? group.stackRect(place) : null
    property real grown: 1
    property real fanY: 0
    entryKey: key
    shell: column ? column.shell : null
    width: cards ? cards.width : 0
    onWillExit: (exit) => { if (column) column.noteExit(key, exit) }
    // Comes in 8 points above its place; the second and third card of an
    // opening stack grow out of the peek and the plate, the others fan in.
    opacity: 0
    transform: Matrix4x4 {
        readonly property real k: card.stackRect ? 1 - card.grown : 0
        readonly property real sx: card.stackRect ? 1 + k * (card.stackRect.width / Math.max(1, card.width) - 1) : 1
        readonly property real sy: card.stackRect ? 1 + k * (card.stackRect.height / Math.max(1, card.height) - 1) : 1
        readonly property real tx: card.stackRect ? k * (card.stackRect.x - card.x) : 0
        readonly property real ty: (card.stackRect && card.cards ? k * (card.stackRect.y - card.cards.y - card.y) : 0) + card.fanY
        matrix: Qt.matrix4x4(sx, 0, 0, tx, 0, sy, 0, ty, 0, 0, 1, 0, 0, 0, 0, 1)
    }
    Component.onCompleted: {
        // In place at once where frames are drawn in software.
        if (Motion.arrivalsAtOnce) {
            card.opacity = 1
            return
        }
        const growing = index > 0 && group.open && group.stackRect(index) !== null
                        && Date.now() - group.openedAt < 400
        if (growing) {
            card.grown = 0
            card.opacity = 1
            grow.start()
        } else {
            card.fanY = index === 0 ? -8 : card.fan.y
            appear.start()
        }
    }
    SequentialAnimation {
        id: grow
        PauseAnimation { duration: Motion.reduceMotion ? 0 : card.fan.delay * 1000 }
        NumberAnimation { target: card; property: "grown"; to: 1; duration: Motion.reduceMotion ? 200 : 340; easing.type: Easing.OutBack; easing.overshoot: 0.5 }
    }
    ParallelAnimation {
        id: appear
        SequentialAnimation {
            PauseAnimation { duration: Motion.reduceMotion || card.index === 0 ? 0 : card.fan.delay * 1000 }
            ParallelAnimation {
                NumberAnimation { target: card; property: "opacity"; to: 1; duration: 260; easing.type: Easing.OutCubic }
                NumberAnimation { target: card; property: "fanY"; to: 0; duration: 320; easing.type: Easing.OutBack; easing.overshoot: 0.6 }
            }
        }
    }
}

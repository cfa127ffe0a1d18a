import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One of the assistant's proposals drawn into a day column where it would land
// (ProposalGhost): a raised block with an accent rim, the sparkle and its
// title (tall: the byline, the title with its time and a second line), the
// answers on hover in a wide column, details on double-click and the same
// answers in its context menu. It thickens its rim and shows its shadow when
// it overlaps a block, is highlighted by a review or is pointed at from its
// card, and glimmers while its card is under the pointer. When it leaves it
// records where it stood, so the block that lands there bursts. At rest it is
// its C++ face alone; the answers, tooltip, menu, details and glimmer are
// made over it only while the user reaches for it or its card is pointed at.
GhostFace {
    id: ghost

    // A day column's ghost row: { action, title, workTime, start, end, secondary, detail }.
    required property var ghostItem
    property bool overlapping: false
    property bool hover: false
    property bool showingDetails: false

    readonly property plenwickAction action: ghostItem.action
    readonly property string actionId: action.id
    readonly property bool glimmering: Store.assistant.calendarHover !== "" && Store.assistant.calendarHover === actionId
    readonly property bool highlighted: Store.assistant.highlighted.indexOf(actionId) >= 0
    readonly property bool workTime: ghostItem.workTime
    readonly property string blockTitle: ghostItem.title
    readonly property var span: ghostItem.start !== undefined ? { start: ghostItem.start, end: ghostItem.end } : null
    readonly property Item ghostSelf: ghost

    function skip() { ghost.showingDetails = false; Store.assistant.skip(ghost.action) }
    // `shown`: the key of what the answers showed (targetOf's), so the OK is for that.
    function accept(block, shown) {
        ghost.showingDetails = false
        if (!shown) {
            if (block === undefined) Store.assistant.accept(ghost.action)
            else Store.assistant.accept(ghost.action, block)
        } else if (block === undefined) {
            Store.assistant.acceptAsShown(ghost.action, shown)
        } else {
            Store.assistant.acceptAsShown(ghost.action, shown, block)
        }
    }

    objectName: "proposalGhost:" + actionId
    z: 1000
    // The face draws the block with its shadow, the sparkle and the title
    // lines; the answers lie over its trailing end.
    title: blockTitle
    range: tall && full && span ? PK.plenwickRange(span.start, span.end) : ""
    secondary: ghostItem.secondary
    lit: hover
    emphasised: overlapping || highlighted || glimmering
    dark: Theme.dark
    reserved: controls.item ? controls.item.answersRoom : 0
    onHoveredChanged: if (!leaving) hover = hovered

    // Its proposal left the day: it plays its way out while its host keeps it.
    property bool leaving: false
    // It comes in growing from 0.96 as it fades in, and leaves growing to 1.03 as it fades out.
    property bool appeared: false
    scale: leaving ? (Motion.reduceMotion ? 1 : 1.03)
                   : (appeared ? 1 : 0.96) * (highlighted && !Motion.reduceMotion ? 1.01 : 1)
    opacity: appeared && !leaving ? 1 : 0
    Behavior on scale { MotionSpring { curve: Motion.snappy; epsilon: Motion.epsilonScale } }
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    Component.onCompleted: appeared = true
    // A ghost whose proposal was answered records where it stood as it starts to
    // leave, before the block that lands there is made; one whose column merely
    // went away (another week, another view) has landed nowhere.
    property bool recorded: false
    function recordLeaving() {
        if (recorded) return
        recorded = true
        if (!SideColumn.stillProposed(Store, ghost.actionId)) SideColumn.ghostLeft(ghost.action)
    }
    onLeavingChanged: if (leaving) {
        hover = false
        showingDetails = false
        recordLeaving()
    }
    Component.onDestruction: recordLeaving()

    TapHandler {
        enabled: !ghost.leaving
        // Taken at the press: a ghost lying under this one (another proposal
        // for the slot), or a card, gets no tap of its own.
        gesturePolicy: TapHandler.WithinBounds
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleTapped: (point, button) => { if (button === Qt.LeftButton) ghost.showingDetails = true }
        onTapped: (point, button) => {
            if (button !== Qt.RightButton) return
            ghost.reached = true
            controls.item.openMenu(point.position.x, point.position.y)
            ghost.reached = false
        }
    }
    // The answers, the tooltip, the menu, the details and the glimmer, made
    // while the user reaches for the ghost or its card is pointed at.
    property bool reached: false
    // They still play out (a menu open, a glimmer fading).
    property bool controlsBusy: false
    Loader {
        id: controls
        anchors.fill: parent
        active: ghost.hover || ghost.showingDetails || ghost.glimmering || ghost.reached || ghost.controlsBusy
        // `ghost` there names the controls' own property, which hides this
        // file's id, so the ghost comes through ghostSelf.
        sourceComponent: ProposalGhostControls { ghost: ghostSelf } // qmllint disable unqualified
    }
}

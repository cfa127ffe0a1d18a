import QtQuick
import QtQuick.Controls as Controls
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
// records where it stood, so the block that lands there bursts.
Item {
    id: ghost

    // A day column's ghost row: { action, title, workTime, start, end, secondary, detail }.
    required property var ghostItem
    property bool overlapping: false
    property bool hover: false
    property bool showingDetails: false

    readonly property var action: ghostItem.action
    readonly property string actionId: action ? action.id : ""
    readonly property bool tall: height >= 34
    readonly property bool full: width >= 320
    readonly property bool glimmering: Store.assistant.calendarHover !== "" && Store.assistant.calendarHover === actionId
    readonly property bool highlighted: Store.assistant.highlighted.indexOf(actionId) >= 0
    readonly property bool emphasised: overlapping || highlighted || glimmering
    readonly property bool workTime: ghostItem.workTime
    readonly property string blockTitle: ghostItem.title
    readonly property var span: ghostItem.start !== undefined ? { start: ghostItem.start, end: ghostItem.end } : null
    readonly property string secondary: ghostItem.secondary
    readonly property Item ghostSelf: ghost
    // The sparkle as a picture every ghost shares (the glyph's shapes would cost each its own layers).
    readonly property string glyph: PK.glyphImage(10, V8.accent)

    function skip() { ghost.showingDetails = false; Store.assistant.skip(ghost.action) }
    function accept(block) {
        ghost.showingDetails = false
        if (block === undefined) Store.assistant.accept(ghost.action)
        else Store.assistant.accept(ghost.action, block)
    }

    objectName: "proposalGhost:" + actionId
    z: 1000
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

    // Shadow while emphasised.
    Loader {
        anchors.fill: parent
        active: ghost.emphasised
        sourceComponent: KitShadow { radius: 6; blurRadius: 6; offsetY: 4; color: V8.shadow }
    }
    Rectangle {
        id: block
        anchors.fill: parent
        radius: 6
        color: ghost.hover ? V8.hover : V8.raised
        border.width: ghost.emphasised ? 1.5 : 1
        border.color: V8.accent
        antialiasing: true
        clip: true

        // ---- title block ----
        Loader {
            x: 7
            y: ghost.tall ? 5 : (parent.height - height) / 2
            width: parent.width - 14 - (answers.item ? answers.width + 4 : 0)
            sourceComponent: ghost.tall ? tallTitle : shortTitle
        }

        // ---- answers on hover (full row only) ----
        Loader {
            id: answers
            anchors.right: parent.right
            anchors.rightMargin: 7
            y: ghost.tall ? 5 : (parent.height - height) / 2
            active: ghost.full && ghost.hover && !ghost.showingDetails
            sourceComponent: controls.item ? controls.item.answersRow : null
        }
    }

    // Made while its card is pointed at, and while it fades away after.
    Loader {
        id: glimmer
        anchors.fill: parent
        property bool wanted: ghost.glimmering
        onWantedChanged: if (wanted) active = true
        active: false
        sourceComponent: CalendarGlimmer {
            glowParent: ghost
            active: ghost.glimmering
            radius: 6
            onVisibleChanged: if (!visible) glimmer.active = false
        }
    }

    Component {
        id: shortTitle
            Row {
                spacing: 4
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    source: ghost.glyph
                    sourceSize: Qt.size(Math.ceil(10 * Screen.devicePixelRatio), Math.ceil(10 * Screen.devicePixelRatio))
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 14
                    text: ghost.blockTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Fonts.ui(11, Font.DemiBold)
                    color: V8.ink
                }
            }
    }
    Component {
        id: tallTitle
            Column {
                spacing: 2
                Row {
                    spacing: 4
                    Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    source: ghost.glyph
                    sourceSize: Qt.size(Math.ceil(10 * Screen.devicePixelRatio), Math.ceil(10 * Screen.devicePixelRatio))
                }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Plenwick"
                        textFormat: Text.PlainText
                        font: Fonts.ui(10, Font.DemiBold)
                        color: V8.accent
                    }
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        id: titleText
                        width: Math.min(implicitWidth, parent.width - (range.visible ? range.implicitWidth + 8 : 0))
                        text: ghost.blockTitle
                        textFormat: Text.PlainText
                        wrapMode: ghost.full ? Text.NoWrap : Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: ghost.full ? 1 : 3
                        font: Fonts.ui(11, Font.DemiBold)
                        color: V8.ink
                    }
                    Text {
                        id: range
                        visible: ghost.full && ghost.span !== null
                        text: ghost.span ? PK.plenwickRange(ghost.span.start, ghost.span.end) : ""
                        textFormat: Text.PlainText
                        font: Fonts.ui(11)
                        color: V8.ink3
                    }
                }
                Text {
                    visible: ghost.full && ghost.secondary !== ""
                    width: parent.width
                    text: ghost.secondary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Fonts.ui(11)
                    color: V8.ink2
                }
            }
    }


    HoverHandler { enabled: !ghost.leaving; onHoveredChanged: ghost.hover = hovered }
    TapHandler {
        enabled: !ghost.leaving
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleTapped: (point, button) => { if (button === Qt.LeftButton) ghost.showingDetails = true }
        onTapped: (point, button) => {
            if (button !== Qt.RightButton) return
            ghost.reached = true
            controls.item.openMenu(point.position.x, point.position.y)
        }
    }
    Controls.ToolTip.visible: ghost.hover && !ghost.showingDetails
    Controls.ToolTip.delay: 700
    Controls.ToolTip.text: (action ? action.summary : "") + "\nDouble-click for details"
    // The answers, the menu and the details, made once the user reaches for them.
    property bool reached: false
    onHoverChanged: if (hover) reached = true
    onShowingDetailsChanged: if (showingDetails) reached = true
    Loader {
        id: controls
        active: ghost.reached
        sourceComponent: ProposalGhostControls { ghost: ghostSelf }
    }
}

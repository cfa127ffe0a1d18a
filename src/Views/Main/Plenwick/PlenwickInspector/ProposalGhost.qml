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

    function skip() { ghost.showingDetails = false; Store.assistant.skip(ghost.action) }
    function accept(block) {
        ghost.showingDetails = false
        if (block === undefined) Store.assistant.accept(ghost.action)
        else Store.assistant.accept(ghost.action, block)
    }

    objectName: "proposalGhost:" + actionId
    z: 1000
    // It comes in growing from 0.96 as it fades in.
    property bool appeared: false
    scale: (appeared ? 1 : 0.96) * (highlighted && !Motion.reduceMotion ? 1.01 : 1)
    opacity: appeared ? 1 : 0
    Behavior on scale { MotionSpring { curve: Motion.snappy; epsilon: Motion.epsilonScale } }
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    Component.onCompleted: appeared = true
    Component.onDestruction: SideColumn.ghostLeft(ghost.action)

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
        Behavior on color { ColorAnimation { duration: 140 } }

        // ---- title block ----
        Row {
            visible: !ghost.tall
            x: 7
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14 - (answers.item ? answers.width + 4 : 0)
            spacing: 4
            PlenwickSparkle { anchors.verticalCenter: parent.verticalCenter; size: 10; color: V8.accent }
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
        Column {
            visible: ghost.tall
            x: 7
            y: 5
            width: parent.width - 14 - (answers.item ? answers.width + 4 : 0)
            spacing: 2
            Row {
                spacing: 4
                PlenwickSparkle { anchors.verticalCenter: parent.verticalCenter; size: 10; color: V8.accent }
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

        // ---- answers on hover (full row only) ----
        Loader {
            id: answers
            anchors.right: parent.right
            anchors.rightMargin: 7
            y: ghost.tall ? 5 : (parent.height - height) / 2
            active: ghost.full && ghost.hover && !ghost.showingDetails
            sourceComponent: answersRow
        }
    }

    CalendarGlimmer { active: ghost.glimmering; radius: 6 }

    Component {
        id: answersRow
        Row {
            spacing: 4
            GKButton {
                objectName: "ghostSkip"
                kind: GK.Ghost
                buttonSize: GK.Small
                text: "Skip"
                onClicked: ghost.skip()
            }
            GKButton {
                objectName: "ghostAccept"
                visible: !ghost.workTime
                kind: GK.Accent
                buttonSize: GK.Small
                text: "Accept"
                onClicked: ghost.accept()
            }
            GKIconButton {
                objectName: "ghostAnotherTime"
                visible: ghost.workTime
                systemName: "arrow.triangle.2.circlepath"
                size: 24
                help: "Suggest another time"
                enabled: Store.assistant.retiming.indexOf(ghost.actionId) < 0
                onClicked: Store.assistant.suggestAnotherTime(ghost.action)
            }
            Repeater {
                model: ghost.workTime ? Store.assistant.workAcceptModes : []
                delegate: GKButton {
                    required property var modelData
                    objectName: "ghostAcceptMode:" + modelData
                    kind: modelData && Store.assistant.workAcceptModes.length > 1 ? GK.Ghost : GK.Accent
                    buttonSize: GK.Small
                    text: modelData ? Store.assistant.blockLabel(ghost.action) : "Accept"
                    onClicked: ghost.accept(modelData)
                }
            }
        }
    }

    HoverHandler { onHoveredChanged: ghost.hover = hovered }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onDoubleTapped: ghost.showingDetails = true
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(ghost, point.position.x, point.position.y)
    }
    Controls.ToolTip.visible: ghost.hover && !ghost.showingDetails
    Controls.ToolTip.delay: 700
    Controls.ToolTip.text: (action ? action.summary : "") + "\nDouble-click for details"

    KitMenu {
        id: menu
        KitMenuItem {
            visible: !ghost.workTime
            text: "Accept"
            onTriggered: Store.assistant.accept(ghost.action)
        }
        Repeater {
            model: ghost.workTime ? Store.assistant.workAcceptModes : []
            delegate: KitMenuItem {
                required property var modelData
                text: modelData ? Store.assistant.blockLabel(ghost.action) : "Accept"
                onTriggered: Store.assistant.accept(ghost.action, modelData)
            }
        }
        KitMenuItem {
            visible: ghost.workTime
            text: "Suggest another time"
            onTriggered: Store.assistant.suggestAnotherTime(ghost.action)
        }
        KitMenuItem {
            text: "Skip"
            onTriggered: Store.assistant.skip(ghost.action)
        }
    }

    Controls.Popup {
        objectName: "ghostDetails"
        visible: ghost.showingDetails
        x: ghost.width + 8
        y: 0
        width: 300
        padding: 16
        onClosed: ghost.showingDetails = false
        background: Rectangle { radius: 12; color: V8.raised; border.width: 1; border.color: V8.line }
        contentItem: Column {
            spacing: 10
            Row {
                spacing: 6
                PlenwickSparkle { anchors.verticalCenter: parent.verticalCenter; size: 12; color: Theme.accent }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Suggested by Plenwick"
                    textFormat: Text.PlainText
                    font: Fonts.ui(11.5, Font.DemiBold)
                    color: Theme.accentText
                }
            }
            Text {
                width: 268
                text: ghost.blockTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.ui(14, Font.DemiBold)
                color: Theme.ink
            }
            Text {
                visible: ghost.span !== null
                text: ghost.span ? PK.plenwickRange(ghost.span.start, ghost.span.end) : ""
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                color: Theme.ink2
            }
            Text {
                readonly property string detail: ghost.ghostItem.detail
                visible: detail !== ""
                width: 268
                text: detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.ui(12)
                color: Theme.ink2
            }
            Item {
                width: 268
                height: popupAnswers.item ? popupAnswers.item.height + 4 : 0
                Loader {
                    id: popupAnswers
                    anchors.right: parent.right
                    y: 4
                    active: ghost.showingDetails
                    sourceComponent: answersRow
                }
            }
        }
    }
}

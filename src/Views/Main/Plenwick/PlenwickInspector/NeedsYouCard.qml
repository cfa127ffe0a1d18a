import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One needs-you card (NeedsYouCard): the meta row (source or kind, where it is
// from, how long ago), the title or a Slack reply's draft, the read panel, the
// context lines, the calendar pick of a work hold and the button row with its
// more menu. While an accept runs an overlay shows the work, then a check that
// draws itself. Hovering the card points the calendar at its proposal or event.
// It tells its list how it leaves through `willExit`.
Item {
    id: card

    required property string entryKey
    property ShellState shell: ShellLink.shell
    property int reading: CardReads.None
    property string draftText: ""
    readonly property alias model: cardModel

    signal willExit(int exit)

    objectName: "needsYouCard:" + entryKey
    implicitHeight: surface.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: cardModel.title

    NeedsYouCardModel {
        id: cardModel
        store: Store
        shell: card.shell
        entryKey: card.entryKey
        reduceMotion: Motion.reduceMotion
        onWillExit: (exit) => card.willExit(exit)
        onDraftCommitted: cardModel.commitDraft(draftField.text)
        onEditingDraftChanged: if (editingDraft) { draftField.text = cardModel.beginDraft(); draftField.forceActiveFocus() }
    }
    Component.onDestruction: cardModel.released()

    function toggleRead(read) {
        if (!cardModel.isTriage) return
        if (card.reading === read) { card.reading = CardReads.None; return }
        cardModel.loadRead(read)
        card.reading = read
    }

    HoverHandler {
        onHoveredChanged: cardModel.hover(hovered)
    }
    TapHandler {
        onDoubleTapped: if (cardModel.isTriage) cardModel.openItem()
    }

    PlenwickCardSurface {
        id: surface
        width: parent.width
        radius: 12
        padding: 12

        Column {
            width: surface.width - 2 * surface.horizontal
            spacing: 6

            // ---- meta row ----
            Item {
                width: parent.width
                height: 16
                LucideIcon {
                    id: metaIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: cardModel.metaIcon || "inbox"
                    size: 12
                    color: V8.ink3
                    HoverHandler { id: tileHover }
                    QQC2.ToolTip.visible: tileHover.hovered
                    QQC2.ToolTip.delay: 700
                    QQC2.ToolTip.text: cardModel.tileHelp
                }
                Text {
                    objectName: "metaLine"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    x: metaIcon.width + 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - (whenText.visible ? whenText.implicitWidth + 6 : 0)
                    text: cardModel.metaLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Fonts.ui(12)
                    color: V8.ink3
                }
                Text {
                    id: whenText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cardModel.when !== ""
                    text: cardModel.when
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: V8.ink3
                }
            }

            // ---- title or draft ----
            TextEdit {
                objectName: "cardTitle"
                visible: !cardModel.isSlackDraft
                width: parent.width
                text: cardModel.title
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Fonts.ui(14, Font.Medium)
                color: V8.ink
                height: Math.min(implicitHeight, fontMetrics.lineSpacing * 3 + 2)
                clip: true
                FontMetrics { id: fontMetrics; font: Fonts.ui(14, Font.Medium) }
            }
            Column {
                visible: cardModel.isSlackDraft
                width: parent.width
                spacing: 4
                TextEdit {
                    objectName: "draftQuote"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: !cardModel.editingDraft
                    width: parent.width
                    text: "“" + cardModel.slackText + "”"
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Fonts.ui(14, Font.Medium)
                    color: V8.ink
                }
                Rectangle {
                    visible: cardModel.editingDraft
                    width: parent.width
                    height: draftField.height + 12
                    radius: 8
                    color: V8.canvas
                    border.width: 1
                    border.color: V8.line
                    QQC2.TextArea {
                        id: draftField
                        objectName: "draftField"
                        x: 8
                        y: 6
                        width: parent.width - 16
                        height: Math.min(Math.max(implicitHeight, 20), 8 * 19)
                        placeholderText: "Message"
                        wrapMode: TextEdit.Wrap
                        font: Fonts.ui(14, Font.Medium)
                        color: V8.ink
                        background: null
                        padding: 0
                        Keys.onReturnPressed: (event) => {
                            if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                            cardModel.commitDraft(draftField.text)
                        }
                    }
                }
                Loader {
                    active: cardModel.isSlackDraft && cardModel.action !== undefined
                    width: parent.width
                    sourceComponent: SlackReach { actionId: cardModel.action ? cardModel.action.id : "" }
                }
            }

            // ---- read panel ----
            Loader {
                active: cardModel.isTriage && card.reading !== CardReads.None
                visible: active
                width: parent.width
                sourceComponent: PlenwickCardReadPanel { itemId: cardModel.itemId; read: card.reading }
            }

            // ---- context lines ----
            Repeater {
                model: cardModel.contextLines
                delegate: Item {
                    id: line
                    required property cardContextLine modelData
                    readonly property bool washed: modelData.tone === ContextTone.Washed
                    width: parent.width
                    height: washed ? washedText.implicitHeight + 16 + 2 : Math.max(plainText.implicitHeight, 16)
                    Rectangle {
                        visible: line.washed
                        y: 2
                        width: parent.width
                        height: parent.height - 2
                        radius: 8
                        color: V8.accentSoft
                    }
                    LucideIcon {
                        x: line.washed ? 10 : 0
                        y: line.washed ? 2 + 8 + 3 : (parent.height - height) / 2
                        name: line.washed ? "sparkles" : line.modelData.icon
                        size: line.washed ? 11 : 12
                        color: line.washed ? V8.accent : line.modelData.tone === ContextTone.Danger ? V8.danger : V8.ink2
                    }
                    Text {
                        id: washedText
                        visible: line.washed
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        x: 10 + 11 + 7
                        y: 2 + 8
                        width: parent.width - x - 10
                        text: line.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.0
                        font: Fonts.ui(12)
                        color: V8.ink
                    }
                    Text {
                        id: plainText
                        visible: !line.washed
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        x: 18
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - (another.visible ? another.width + 6 : 0)
                        text: line.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.ui(12)
                        color: line.modelData.tone === ContextTone.Danger ? V8.danger : V8.ink2
                    }
                    AnotherTimeButton {
                        id: another
                        visible: line.modelData.anotherTime
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        actionId: line.modelData.actionId
                        onClicked: cardModel.suggestAnotherTime(line.modelData.actionId)
                    }
                }
            }

            // ---- calendar pick ----
            Loader {
                active: cardModel.pickAction !== undefined
                visible: active
                width: parent.width
                sourceComponent: PlenwickCalendarPick { objectName: "calendarPick"; actionId: cardModel.pickAction.id }
            }

            // ---- buttons ----
            Item {
                width: parent.width
                height: 26 + 4
                Row {
                    id: buttonRow
                    y: 4
                    spacing: 6
                    Repeater {
                        model: cardModel.buttons
                        delegate: PlenwickPillStyle {
                            required property cardButtonFace modelData
                            required property int index
                            objectName: "cardButton:" + modelData.label
                            kind: modelData.style
                            text: modelData.label
                            enabled: modelData.enabled
                            onClicked: cardModel.press(index)
                        }
                    }
                }
                Row {
                    y: 4
                    anchors.right: parent.right
                    spacing: 6
                    PlenwickCardReadButtons {
                        visible: cardModel.isTriage && width <= parent.parent.width - buttonRow.width - 40
                        open: card.reading
                        onToggle: (read) => card.toggleRead(read)
                    }
                    PlenwickMoreMenu {
                        id: more
                        objectName: "cardMore"
                        size: 26
                        Repeater {
                            model: cardModel.menu
                            delegate: KitMenuItem {
                                required property cardMenuEntry modelData
                                required property int index
                                text: modelData.label
                                separator: modelData.divider
                                onTriggered: cardModel.choose(index)
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- accepting overlay ----
    Rectangle {
        objectName: "acceptingOverlay"
        anchors.fill: surface
        radius: 12
        color: Qt.alpha(V8.raised, 0.94)
        opacity: cardModel.accepting ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        // It takes the clicks meant for the card while it covers it.
        MouseArea { anchors.fill: parent; enabled: cardModel.accepting; hoverEnabled: false }

        Row {
            objectName: "workingRow"
            anchors.centerIn: parent
            spacing: 8
            opacity: cardModel.stillWorking ? 1 : 0
            scale: cardModel.stillWorking ? 1 : 0.9
            Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
            Behavior on scale { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
            PulseDots {
                anchors.verticalCenter: parent.verticalCenter
                active: cardModel.stillWorking
                color: V8.ink3
                dot: 4
                period: 1.05
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: "Working on it…"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink2
            }
        }
        CheckDrawOn {
            objectName: "acceptCheck"
            anchors.centerIn: parent
            size: 42
            color: V8.accent
            opacity: cardModel.stillWorking ? 0 : 1
            scale: cardModel.stillWorking ? 1.1 : 1
            progress: cardModel.check
            Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
            Behavior on progress {
                enabled: !Motion.reduceMotion
                NumberAnimation { duration: 340; easing.type: Easing.OutQuad }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// What the assistant handled today (PlenwickDoneList): a head that leads back
// to Needs you, counts the day's work and clears the list after asking; then
// the day's actions with an outcome, like ones folded into a batch row, each
// with Undo while this machine can reverse it or Retry when it failed here;
// then the items filed away quietly, each with Show when it has a link. Seven
// rows show until "Show n more".
Flickable {
    id: list

    property bool confirmingClear: false
    property bool showingAll: false

    signal back()

    // The entries notify once they follow the store's change (doneChanged).
    readonly property var rows: side.doneRows
    readonly property int count: Store.assistant.entries.doneCount
    readonly property bool canClear: Store.assistant.doneActions.length > 0
    readonly property string moreLabel: SideColumn.showMoreLabel(rows.length, showingAll)

    objectName: "doneList"
    contentWidth: width
    contentHeight: column.implicitHeight + 16 + 12
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Component.onCompleted: Store.assistant.loadHandledNow()

    Column {
        id: column
        x: 20
        y: 16
        width: list.width - 40
        spacing: 4

        // ---- head ----
        Column {
            width: parent.width
            spacing: 4
            Item {
                width: parent.width
                height: 26
                Accessible.role: Accessible.Heading
                KitButton {
                    objectName: "doneBack"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Back to Needs you"
                    implicitWidth: backRow.implicitWidth
                    implicitHeight: 24
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.delay: 700
                    QQC2.ToolTip.text: "Back to Needs you"
                    onClicked: list.back()
                    contentItem: Row {
                        id: backRow
                        spacing: 8
                        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow-left"; size: 14; color: V8.ink3 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Handled quietly"
                            textFormat: Text.PlainText
                            font: Fonts.ui(15, Font.DemiBold)
                            color: V8.ink
                        }
                    }
                    background: null
                }
                PlenwickPillStyle {
                    objectName: "doneClear"
                    visible: list.canClear
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "text"
                    text: "Clear"
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.delay: 700
                    QQC2.ToolTip.text: "Clear today’s list"
                    onClicked: list.confirmingClear = true
                }
            }
            Text {
                objectName: "doneSubtitle"
                width: parent.width
                text: SideColumn.doneSubtitle(list.count)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
        Item { width: 1; height: 10 }

        // ---- placeholder ----
        Item {
            visible: list.rows.length === 0
            width: parent.width
            height: visible ? Math.max(placeholder.implicitHeight, tryAgain.visible ? tryAgain.height : 0) + 20 : 0
            Text {
                id: placeholder
                objectName: "donePlaceholder"
                y: 10
                width: parent.width - (tryAgain.visible ? tryAgain.width + 8 : 0)
                text: side.handledPlaceholder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.ui(12)
                color: V8.ink3
            }
            PlenwickPillStyle {
                id: tryAgain
                objectName: "doneTryAgain"
                visible: Store.assistant.handledLoadFailed
                y: 8
                anchors.right: parent.right
                kind: "ghost"
                text: "Try again"
                onClicked: Store.assistant.loadHandledNow()
            }
        }

        // ---- rows ----
        Column {
            width: parent.width
            spacing: 0
            Repeater {
                model: KeyedRows { rows: list.rows; keyRole: "id"; limit: list.showingAll ? -1 : 7 }
                delegate: V8Reveal {
                    id: row
                    required property doneRowLine item
                    required property int index
                    objectName: "doneRow:" + item.id
                    width: column.width
                    delay: 0.035 * Math.min(index, 14)
                    rise: 8
                    Loader {
                        width: row.width
                        sourceComponent: row.item.kind === DoneRowKind.Batch ? batchRow : line
                    }
                    Component {
                        id: batchRow
                        Column {
                            width: row.width
                            ActionBatchRow { width: parent.width; ids: row.item.batch.ids }
                            Rectangle { width: parent.width; height: 1; color: V8.lineSoft }
                        }
                    }
                    Component {
                        id: line
                        Column {
                            width: row.width
                            Item {
                                width: parent.width
                                height: Math.max(texts.implicitHeight, 20) + 20
                                TapHandler {
                                    onDoubleTapped: if (row.item.kind === DoneRowKind.Handled && row.item.url) SideColumn.openLink(row.item.url)
                                }
                                LucideIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: row.item.icon
                                    size: 14
                                    color: row.item.tint === DoneTint.Danger ? V8.danger : row.item.tint === DoneTint.Ink3 ? V8.ink3 : V8.ink2
                                }
                                Column {
                                    id: texts
                                    x: 26
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - x - (word.visible ? word.width + 12 : 0)
                                    spacing: 2
                                    Text {
                                        objectName: "doneTitle"
                                        width: parent.width
                                        text: row.item.title
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font: { const f = Fonts.ui(13); f.strikeout = row.item.struck; return f }
                                        color: row.item.struck ? V8.ink3 : V8.ink
                                    }
                                    Text {
                                        objectName: "doneMeta"
                                        width: parent.width
                                        visible: text !== ""
                                        text: row.item.meta
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font: Fonts.ui(12)
                                        color: V8.ink3
                                    }
                                }
                                KitButton {
                                    id: word
                                    objectName: "doneWord:" + row.item.word
                                    visible: row.item.word !== ""
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.item.word
                                    enabled: !row.item.busy
                                    opacity: enabled ? 1 : 0.45
                                    implicitWidth: wordText.implicitWidth
                                    implicitHeight: 20
                                    QQC2.ToolTip.visible: hovering && row.item.kind === DoneRowKind.Handled
                                    QQC2.ToolTip.delay: 700
                                    QQC2.ToolTip.text: row.item.wordHelp
                                    onClicked: {
                                        if (row.item.wordDoes === DoneWord.Undo) Store.assistant.undo(row.item.action)
                                        else if (row.item.wordDoes === DoneWord.Retry) Store.assistant.retry(row.item.action)
                                        else if (row.item.wordDoes === DoneWord.Show) SideColumn.openLink(row.item.url)
                                    }
                                    contentItem: Text {
                                        id: wordText
                                        text: word.text
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(12, Font.Medium)
                                        color: word.hovering && word.enabled ? V8.ink : V8.ink2
                                        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                                    }
                                    background: null
                                }
                                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: V8.lineSoft }
                            }
                            Loader {
                                active: row.item.liveSlack
                                visible: active
                                x: 26
                                width: parent.width - 26
                                sourceComponent: Item {
                                    implicitHeight: reach.implicitHeight + 6
                                    SlackReach { id: reach; y: -4; width: parent.width; actionId: row.item.action.id }
                                }
                            }
                        }
                    }
                }
            }
            KitButton {
                objectName: "doneShowMore"
                visible: list.moreLabel !== ""
                text: list.moreLabel
                implicitWidth: moreText.implicitWidth
                implicitHeight: moreText.implicitHeight + 10
                onClicked: list.showingAll = !list.showingAll
                contentItem: Text {
                    id: moreText
                    topPadding: 10
                    text: list.moreLabel
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: V8.ink3
                }
                background: null
            }
        }
    }

    PlenwickConfirm {
        objectName: "doneClearConfirm"
        visible: list.confirmingClear
        onClosed: list.confirmingClear = false
        heading: "Clear today’s list?"
        message: "What Plenwick did stays done; it just leaves this list, and its Undo goes with it. The list starts fresh each day anyway."
        actionText: "Clear"
        actionName: "doneClearButton"
        onConfirmed: Store.assistant.clearDone()
    }

    SideColumnState {
        id: side
        store: Store
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One assistant message in the chat (AssistantMessageView): its caption line,
// its (streamed) markdown text, the actions it carries folded into singles and
// batches on one card, the cards that ask to connect a service, its quick
// replies, and "Retry" when the turn failed and the store can send it again.
// On the page it has the assistant's mark beside it. A finished reply's text
// can be copied without its markup.
Item {
    id: root

    property string messageId
    property string text
    property var actionIDs: []
    property var choices: []
    property var connect: []
    property var meta
    property bool isStreaming: false
    property bool isError: false
    // Stopped by the user: what had arrived, with a mark saying so.
    property bool isStopped: false
    property bool large: false
    // The Flickable the thread scrolls in: the text's blocks far out of its view are not drawn.
    property Item viewport: null
    readonly property color textColor: isError ? Theme.danger : Theme.ink
    readonly property bool hasMeta: meta !== undefined && meta !== null && meta !== ""
    readonly property bool canRetry: isError && Store.assistant.chat.retryTexts[messageId] !== undefined

    implicitHeight: column.implicitHeight + column.y

    // The reply text while it arrives: the store's running text, live.
    component StreamingReplyText: PlenwickMarkdownText {
        stream: Store
        streaming: true
    }

    AssistantMark {
        visible: root.large
        size: 24
    }

    Column {
        id: column
        objectName: "replyColumn"
        x: root.large ? 24 + 14 : 0
        y: (root.large ? 2 : 0) + (root.hasMeta ? 4 : 0)
        width: root.width - x
        spacing: 12

        Row {
            objectName: "replyMeta"
            visible: root.hasMeta
            spacing: 5
            PlenwickSparkle { anchors.verticalCenter: parent.verticalCenter; size: 10; color: GK.goldText }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.hasMeta ? root.meta : ""
                textFormat: Text.PlainText
                font: Fonts.ui(11, Font.Medium)
                color: Theme.ink3
            }
        }

        Loader {
            objectName: "replyText"
            width: column.width
            active: root.text !== ""
            visible: active
            sourceComponent: root.isStreaming ? streamingText : settledText
            Component {
                id: streamingText
                StreamingReplyText { color: root.textColor; viewport: root.viewport }
            }
            Component {
                id: settledText
                PlenwickMarkdownText { text: root.text; color: root.textColor; viewport: root.viewport }
            }
        }

        // The actions, singles and batches, on one card.
        PlenwickCardSurface {
            id: card
            objectName: "actionsCard"
            width: column.width
            radius: 12
            visible: parts.count > 0
            implicitHeight: visible ? cardRows.implicitHeight : 0
            Column {
                id: cardRows
                width: card.width
                Repeater {
                    model: ReplyActionsModel {
                        id: parts
                        store: Store
                        actionIDs: root.actionIDs
                    }
                    delegate: BlurStagger {
                        id: part
                        required property string key
                        required property replyActionPart item
                        required property int index
                        width: cardRows.width
                        implicitHeight: partLoader.implicitHeight
                        index: part.index
                        beat: 0.05
                        cap: 8
                        Loader {
                            id: partLoader
                            width: part.width
                            sourceComponent: part.item.isBatch ? batchRow : singleRow
                            Component {
                                id: singleRow
                                ActionRow { width: part.width; actionId: part.item.actionId }
                            }
                            Component {
                                id: batchRow
                                ActionBatchRow { width: part.width; ids: part.item.ids }
                            }
                        }
                        Rectangle {
                            visible: part.index > 0
                            x: 46
                            width: parent.width - 46
                            height: 1
                            color: PK.divider
                        }
                    }
                }
            }
        }

        // Cards that ask to connect a service; the connect card's view draws each.
        Repeater {
            model: root.connect
            delegate: Loader {
                required property var modelData
                width: column.width
                source: Qt.resolvedUrl("../PlenwickConnectCard/PlenwickConnectCardView.qml")
                onLoaded: {
                    item.card = modelData
                    item.messageID = root.messageId
                }
            }
        }

        ChoicesView {
            objectName: "replyChoices"
            width: column.width
            visible: root.choices.length > 0
            choices: root.choices
            messageID: root.messageId
        }

        Text {
            objectName: "replyStopped"
            visible: root.isStopped && root.text !== "Stopped."
            text: "Stopped"
            textFormat: Text.PlainText
            color: Theme.ink3
            font.pixelSize: 11
            font.italic: true
            Accessible.role: Accessible.StaticText
            Accessible.name: "Reply stopped"
        }

        PlenwickPillStyle {
            objectName: "replyRetry"
            visible: root.canRetry
            kind: "ghost"
            text: "Retry"
            enabled: !Store.assistant.chat.isSending
            onClicked: Store.assistant.chat.retryTurn(root.messageId)
        }
    }

    // Copy, once the reply is finished.
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: root.text !== "" && !root.isStreaming
        onTapped: (point) => copyMenu.popup(root, point.position.x, point.position.y)
    }
    KitMenu {
        id: copyMenu
        KitMenuItem {
            text: "Copy"
            onTriggered: ChatText.copyPlain(root.text)
        }
    }
}

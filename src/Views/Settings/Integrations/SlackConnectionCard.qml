import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One Slack workspace: its head and hidden messages, the capture emoji (saved
// on Return), and its removal after a confirmation.
Column {
    id: root

    required property string connectionID
    property bool numbered: false
    property bool confirmingRemove: false
    readonly property SlackCardModel model: card

    objectName: "slackCard_" + connectionID
    spacing: 26

    SlackCardModel {
        id: card
        store: Store
        connectionID: root.connectionID
    }
    // The field shows the stored emoji each time the card comes on screen.
    Component.onCompleted: emojiField.text = card.emoji
    readonly property int arrivals: SettingsArrival.count
    onArrivalsChanged: emojiField.text = card.emoji

    SettingsGroup {
        label: root.numbered ? "Workspace · " + card.name : "Workspace"
        ConnectionHead {
            objectName: "head"
            integration: "slack"
            integrationName: "Slack"
            name: card.name
            detail: card.subtitle
            enabled: card.enabled
            head: card.head
            onSyncNow: card.syncNow()
            onReconnect: card.reconnect()
            onSetEnabled: on => card.setEnabled(on)
            onDisconnect: root.confirmingRemove = true
        }
        SettingsRow {
            objectName: "hiddenRow"
            visible: card.hiddenCount > 0
            title: card.hiddenTitle
            detail: "Messages you deleted here stay hidden"
            SettingsButtonStyle {
                objectName: "restore"
                kind: "secondary"
                text: "Restore"
                QQC2.ToolTip.visible: hovered
                QQC2.ToolTip.text: "Lets them come back."
                onClicked: card.restore()
            }
        }
    }

    SettingsGroup {
        objectName: "captureGroup"
        label: "Capture"
        opacity: card.enabled ? 1 : 0.55
        SettingsRow {
            objectName: "emojiRow"
            title: "Capture emoji"
            detail: card.emojiError !== "" ? card.emojiError : card.emojiDetail
            SettingsField {
                id: emojiField
                objectName: "emojiField"
                prompt: "bookmark"
                fixedWidth: 160
                mono: true
                onSubmitted: card.saveEmoji(text)
            }
        }
    }

    SettingsGroup {
        SettingsRow {
            objectName: "disconnectRow"
            title: "Disconnect " + card.name
            detail: "Plenwick forgets this workspace and stops turning its messages into tasks"
            SettingsButtonStyle {
                objectName: "disconnect"
                kind: "secondary"
                text: "Disconnect…"
                onClicked: root.confirmingRemove = true
            }
        }
    }

    Loader {
        active: root.confirmingRemove
        sourceComponent: ShellPrompt {
            objectName: "removePrompt"
            shown: true
            title: "Disconnect " + card.name + "?"
            message: "Messages you have already scheduled or completed stay. Everything else from this workspace is removed."
            answers: [{ text: "Disconnect", role: "destructive", action: () => { root.confirmingRemove = false; card.remove() } },
                      { text: "Cancel", role: "cancel", action: () => root.confirmingRemove = false }]
            onDismissed: root.confirmingRemove = false
        }
    }
}

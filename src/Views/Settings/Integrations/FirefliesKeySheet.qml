import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Fireflies sheet over the settings window: a new account's API key (open
// Fireflies, paste, Connect, which stays on "Checking…" through the first
// import), or one account's two switches and its removal. Every opening starts
// with an empty key and no error.
QQC2.Popup {
    id: sheet
    objectName: "firefliesSheet"

    // The connection managed; empty: connect a new account.
    property string managing
    readonly property FirefliesKeyModel model: keys
    signal finished()

    visible: true
    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    dim: true
    focus: true
    padding: 22
    closePolicy: QQC2.Popup.CloseOnEscape
    onOpened: if (!keys.manageMode) Qt.callLater(() => keyField.forceActiveFocus())

    FirefliesKeyModel {
        id: keys
        store: Store
        managing: sheet.managing
        onConnected: sheet.close()
        onDisconnected: sheet.close()
    }

    QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("#000000", Theme.dark ? 0.45 : 0.22) }
    background: Rectangle {
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
    }

    function connectKey() {
        if (keys.keyUsable(keyField.text)) keys.connectKey(keyField.text)
    }

    contentItem: Column {
        spacing: 16

        Row {
            spacing: 12
            width: parent.width
            SettingsLogoTile { integration: "fireflies"; size: 30 }
            Column {
                width: parent.width - 42
                spacing: 2
                Text {
                    objectName: "sheetTitle"
                    width: parent.width
                    text: keys.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(15, Font.DemiBold)
                    color: V8.ink
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: "From now on, your action items from each new call land in your Inbox, linked to the transcript, "
                          + "and Plenwick flags them after the call. Past calls stay in Fireflies."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink2
                    wrapMode: Text.WordWrap
                }
            }
        }

        // A new account's key.
        Column {
            objectName: "keyForm"
            visible: !keys.manageMode
            width: parent.width
            spacing: 12

            Row {
                width: parent.width
                spacing: 6
                Text { text: "1."; font: Fonts.ui(12, Font.DemiBold); color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 20 - openButton.width - 16
                    text: "Copy your API key from Fireflies › Integrations › Fireflies API."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink2
                    wrapMode: Text.WordWrap
                    anchors.verticalCenter: parent.verticalCenter
                }
                SettingsButtonStyle {
                    id: openButton
                    objectName: "openFireflies"
                    kind: "secondary"
                    text: "Open"
                    font: Fonts.ui(12, Font.Medium)
                    onClicked: keys.openKeyPage()
                    implicitWidth: openRow.implicitWidth + leftPadding + rightPadding
                    contentItem: Row {
                        id: openRow
                        spacing: 4
                        Text { text: openButton.text; font: openButton.font; color: openButton.foreground; anchors.verticalCenter: parent.verticalCenter }
                        LucideIcon { name: "arrow-up-right"; size: 11; color: openButton.foreground; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 6
                Text { text: "2."; font: Fonts.ui(12, Font.DemiBold); color: V8.ink3 }
                Text {
                    width: parent.width - 20
                    text: "Paste it here. It’s stored encrypted on our server and never shown again."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink2
                    wrapMode: Text.WordWrap
                }
            }
            SettingsField {
                id: keyField
                objectName: "keyField"
                width: parent.width
                prompt: "Fireflies API key"
                secure: true
                mono: true
                onSubmitted: sheet.connectKey()
            }
            Text {
                objectName: "keyError"
                visible: keys.errorText !== ""
                width: parent.width
                text: keys.errorText
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.danger
                wrapMode: Text.WordWrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                SettingsButtonStyle {
                    objectName: "cancelKey"
                    kind: "secondary"
                    text: "Cancel"
                    onClicked: sheet.close()
                }
                SettingsButtonStyle {
                    objectName: "connectKey"
                    kind: "primary"
                    text: keys.checking ? "Checking…" : "Connect"
                    busy: keys.checking
                    enabled: keys.keyUsable(keyField.text)
                    onClicked: sheet.connectKey()
                }
            }
        }

        // One account's switches and its removal.
        Column {
            objectName: "manageForm"
            visible: keys.manageMode
            width: parent.width
            spacing: 12

            SettingsToggleRow {
                objectName: "bringsIn"
                title: "Bring in action items"
                isOn: keys.bringsIn
                onFlipped: on => keys.setBringsIn(on)
            }
            SettingsToggleRow {
                objectName: "includesEveryone"
                title: "Include everyone’s action items"
                isOn: keys.includesEveryone
                onFlipped: on => keys.setIncludesEveryone(on)
            }
            Text {
                width: parent.width
                text: "Off, only the items Fireflies assigns to you come in. Delete a task and it stays deleted."
                textFormat: Text.PlainText
                font: Fonts.ui(11.5)
                color: V8.ink3
                wrapMode: Text.WordWrap
            }
            Item {
                width: parent.width
                height: doneButton.height
                SettingsButtonStyle {
                    objectName: "disconnectFireflies"
                    kind: "secondary"
                    text: "Disconnect"
                    onClicked: keys.disconnectAccount()
                }
                SettingsButtonStyle {
                    id: doneButton
                    objectName: "doneFireflies"
                    anchors.right: parent.right
                    kind: "primary"
                    text: "Done"
                    onClicked: sheet.close()
                }
            }
        }
    }

    // Return takes the default button of the form shown.
    Shortcut {
        sequence: "Return"
        enabled: sheet.opened && keys.manageMode
        onActivated: sheet.close()
    }
}

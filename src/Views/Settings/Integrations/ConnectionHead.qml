import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The head of a connection card: the logo tile, the name over its detail, the
// status chip and the "more" menu; when the connection is in trouble, an
// attention row below with its way back (Reconnect, or Try again).
Column {
    id: root

    property string integration
    property string integrationName
    property string name
    property string detail
    property bool enabled: true
    // What the card model computed: chipStatus, chipText, chipClickable,
    // syncNowEnabled, hasReconnect, reconnectEnabled, pauseTitle, attention,
    // attentionTitle, attentionDetail, attentionButton, attentionPrimary,
    // attentionBusy, attentionEnabled.
    property var head: ({})
    signal syncNow()
    signal reconnect()
    signal setEnabled(bool enabled)
    signal disconnect()

    width: parent ? parent.width : implicitWidth

    SettingsRow {
        objectName: "headRow"
        title: root.name
        detail: root.detail
        leading: SettingsLogoTile {
            integration: root.integration
            size: 30
            opacity: root.enabled ? 1 : 0.5
        }
        Row {
            spacing: 12
            SettingsStatus {
                objectName: "headChip"
                anchors.verticalCenter: parent.verticalCenter
                status: root.head.chipStatus ?? ConnectionStatuses.Connected
                label: root.head.chipText ?? ""
                clickable: root.head.chipClickable === true
                onClicked: if (clickable) root.reconnect()
            }
            SettingsMoreMenu {
                objectName: "headMore"
                anchors.verticalCenter: parent.verticalCenter
                help: "More for " + root.name
                KitMenuItem {
                    objectName: "syncNowItem"
                    text: "Sync Now"
                    enabled: root.head.syncNowEnabled === true
                    onTriggered: root.syncNow()
                }
                KitMenuItem {
                    objectName: "reconnectItem"
                    visible: root.head.hasReconnect === true
                    height: visible ? implicitHeight : 0
                    text: "Reconnect…"
                    enabled: root.head.reconnectEnabled === true
                    onTriggered: root.reconnect()
                }
                KitMenuItem {
                    objectName: "pauseItem"
                    text: root.head.pauseTitle ?? "Pause"
                    onTriggered: root.setEnabled(!root.enabled)
                }
                KitMenuSeparator {}
                KitMenuItem {
                    objectName: "disconnectItem"
                    text: "Disconnect…"
                    destructive: true
                    onTriggered: root.disconnect()
                }
            }
        }
    }

    // The attention row: what went wrong, selectable so it can be copied, and the way back.
    Item {
        objectName: "attentionRow"
        visible: root.head.attention === true
        width: root.width
        height: visible ? Math.max(attentionText.implicitHeight, attentionButton.implicitHeight) + 18 : 0

        Item {
            width: 30
            height: parent.height
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: V8.accent
            }
        }
        Column {
            id: attentionText
            x: 42
            width: parent.width - 42 - attentionButton.width - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            TextEdit {
                objectName: "attentionTitle"
                width: parent.width
                text: root.head.attentionTitle ?? ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Fonts.ui(14)
                color: V8.ink
                selectionColor: V8.accentSoft
                selectedTextColor: V8.ink
            }
            TextEdit {
                objectName: "attentionDetail"
                width: parent.width
                text: root.head.attentionDetail ?? ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Fonts.ui(12)
                color: V8.ink3
                selectionColor: V8.accentSoft
                selectedTextColor: V8.ink
            }
        }
        SettingsButtonStyle {
            id: attentionButton
            objectName: "attentionButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: root.head.attentionPrimary === true ? "primary" : "secondary"
            text: root.head.attentionButton ?? ""
            busy: root.head.attentionBusy === true
            enabled: root.head.attentionEnabled === true
            onClicked: root.head.hasReconnect === true ? root.reconnect() : root.syncNow()
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: V8.lineSoft
        }
    }
}

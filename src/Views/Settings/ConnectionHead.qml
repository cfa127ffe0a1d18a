import QtQuick
import Plenwick.Kit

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
                status: root.head.chipStatus ?? "connected"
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

    SettingsRow {
        objectName: "attentionRow"
        visible: root.head.attention === true
        title: root.head.attentionTitle ?? ""
        detail: root.head.attentionDetail ?? ""
        leading: Item {
            width: 30
            height: 10
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: V8.accent
            }
        }
        SettingsButtonStyle {
            objectName: "attentionButton"
            kind: root.head.attentionPrimary === true ? "primary" : "secondary"
            text: root.head.attentionButton ?? ""
            busy: root.head.attentionBusy === true
            enabled: root.head.attentionEnabled === true
            onClicked: root.head.hasReconnect === true ? root.reconnect() : root.syncNow()
        }
    }
}

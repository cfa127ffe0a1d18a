import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One row of the integrations page: the logo tile, the name over "Service ·
// detail", the status chip and the "more" menu; a click elsewhere on the row
// opens its page. A row that has just landed (fresh) ticks and plays its ring
// for 1.4 s, unless motion is reduced.
SettingsRow {
    id: root

    // The page model's row record (one of IntegrationsModel's four lists).
    required property integrationListRow row
    property bool fresh: row.fresh
    property bool landed: false
    property string serviceName: Integrations.byId(row.integration, Theme.dark).name
    signal opened()
    signal reconnected()
    signal pausedSet(bool paused)
    signal syncRequested()

    objectName: "row_" + row.id
    title: row.name
    detail: serviceName + " · " + row.detail
    // An item of the page's list that opens its page when pressed.
    Accessible.role: Accessible.ListItem
    Accessible.name: row.accessibleName
    Accessible.onPressAction: root.opened()

    leading: Item {
        width: 30
        height: 30
        opacity: root.row.paused ? 0.5 : 1
        SettingsLogoTile { integration: root.row.integration; size: 30 }
        Loader {
            objectName: "burst"
            anchors.fill: parent
            active: root.landed
            sourceComponent: ConnectBurst {}
        }
    }

    Row {
        spacing: 12
        SettingsStatus {
            id: chip
            objectName: "chip"
            anchors.verticalCenter: parent.verticalCenter
            status: root.row.chipStatus
            label: root.row.chipText
            clickable: root.row.chipClickable
            QQC2.ToolTip.visible: hovered && root.row.chipTooltip !== ""
            QQC2.ToolTip.text: root.row.chipTooltip
            hoverEnabled: true
            onClicked: {
                if (!clickable) return
                if (root.row.chipStatus === ConnectionStatuses.Failed) root.opened()
                else root.reconnected()
            }
        }
        SettingsMoreMenu {
            objectName: "more"
            anchors.verticalCenter: parent.verticalCenter
            help: "More for " + root.row.name
            KitMenuItem {
                objectName: "openItem"
                text: root.row.openTitle
                onTriggered: root.opened()
            }
            KitMenuItem {
                objectName: "syncNowItem"
                visible: root.row.hasSyncNow
                height: visible ? implicitHeight : 0
                text: "Sync now"
                enabled: !root.row.paused
                onTriggered: root.syncRequested()
            }
            KitMenuItem {
                objectName: "reconnectItem"
                visible: root.row.hasReconnect
                height: visible ? implicitHeight : 0
                text: root.row.reconnectTitle + "…"
                enabled: !Store.isSigningIn
                onTriggered: root.reconnected()
            }
            KitMenuSeparator {}
            KitMenuItem {
                objectName: "pauseItem"
                text: root.row.paused ? "Resume" : "Pause"
                onTriggered: root.pausedSet(!root.row.paused)
            }
        }
    }

    // The whole row opens its page; the chip and the menu take their own clicks.
    // Declared here they would land in the row's trailing box (its default
    // property) and cover only the chip and the menu.
    TapHandler {
        objectName: "rowTap"
        parent: root
        onTapped: root.opened()
    }
    HoverHandler {
        parent: root
        cursorShape: Qt.PointingHandCursor
    }

    Timer {
        id: landing
        interval: 1400
        onTriggered: root.landed = false
    }

    function land() {
        if (!fresh || Motion.reduceMotion) return
        Haptics.perform("alignment")
        landed = true
        landing.restart()
    }
    Component.onCompleted: land()
}

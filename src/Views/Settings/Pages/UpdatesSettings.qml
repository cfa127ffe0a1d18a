import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Updates page: whether a newer version waits, the running version and
// the last check, one button to check or install, and automatic checks. A
// build without an update feed says so instead of offering checks.
Column {
    id: root

    required property var updater

    spacing: 26

    UpdatesSettingsModel { id: updates }

    SettingsPanel {
        id: statusPanel
        horizontal: 20
        vertical: 20
        CalmArrival { target: statusPanel; index: 0 }

        Row {
            width: statusPanel.width - 40
            spacing: 16
            readonly property bool ready: root.updater.hasAvailableUpdate

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: parent.ready ? V8.accentSoft : V8.sage.bg
                LucideIcon {
                    anchors.centerIn: parent
                    name: parent.parent.ready ? "download" : "check"
                    size: 18
                    color: parent.parent.ready ? V8.accent : V8.sage.ink
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 56 - 16 - button.width
                spacing: 4
                Text {
                    objectName: "updatesTitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    text: updates.title(root.updater.hasAvailableUpdate, root.updater.availableVersion,
                                       root.updater.lastCheckDate ?? new Date(NaN))
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.ui(16, Font.Medium)
                    color: V8.ink
                }
                Text {
                    objectName: "updatesSubtitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    text: updates.subtitle(root.updater.lastCheckDate ?? new Date(NaN), Store.now)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.ui(13)
                    color: V8.ink3
                }
            }
            SettingsButtonStyle {
                id: button
                objectName: "updatesButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.updater.isConfigured
                kind: parent.ready ? "primary" : "secondary"
                text: parent.ready ? "Update to " + root.updater.availableVersion
                                   : root.updater.coolingDown ? "Checked just now" : "Check now"
                enabled: parent.ready || (root.updater.canCheckForUpdates && !root.updater.coolingDown)
                QQC2.ToolTip.visible: hovered && !parent.ready
                QQC2.ToolTip.text: root.updater.coolingDown ? "Checked a moment ago. Try again in a minute."
                                                       : "Ask the update server whether a newer version is out"
                onClicked: parent.ready ? root.updater.installAvailableUpdate() : root.updater.checkForUpdates()
            }
        }
    }

    SettingsGroup {
        arrives: 1
        footnote: root.updater.isConfigured ? "" : "Update checks are off: this build names no update feed."

        SettingsToggleRow {
            objectName: "automaticChecks"
            title: "Check for updates automatically"
            enabled: root.updater.isConfigured
            isOn: root.updater.automaticallyChecks
            onFlipped: on => root.updater.automaticallyChecks = on
        }
    }
}

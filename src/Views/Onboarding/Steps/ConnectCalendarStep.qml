import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's calendar step (ConnectCalendarStep, "Connect your
// calendars"): a Google and an Outlook tile that start the store's connect
// flows and wait, cancellably, for the browser; a failure of a connect started
// here under them; "Continue" once an account is connected. G and O connect
// from the keyboard. The flows and their outcome are the store's
// (ConnectCalendarModel follows them).
Item {
    id: root
    objectName: "connectCalendarStep"

    readonly property alias model: connect

    ConnectCalendarModel {
        id: connect
        store: Store
    }

    OBFooterPrimary {
        id: continueButton
        title: qsTr("Continue")
        enabled: connect.idle
        isDefault: true
        action: () => connect.finishStep()
    }
    OBHint {
        id: googleHint
        keys: "G"
        label: qsTr("Google")
        shortcut: "G"
        enabled: connect.google.hintEnabled
        action: () => connect.google.connect()
    }
    OBHint {
        id: outlookHint
        keys: "O"
        label: qsTr("Outlook")
        shortcut: "O"
        enabled: connect.outlook.hintEnabled
        action: () => connect.outlook.connect()
    }

    OBScreen {
        anchors.fill: parent
        primary: connect.hasAccounts ? continueButton : null
        hints: [googleHint, outlookHint]

        Column {
            width: root.width
            spacing: 28

            OBHeader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 460
                title: qsTr("Connect your calendars")
                subtitle: qsTr("Plenwick reads them to know when you\u2019re free. Nothing changes without your OK.")
                titleSize: 36
                titleLineHeight: 36
                order: 0
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 440
                spacing: 10

                OBEnter {
                    width: parent.width
                    order: 2
                    rise: 6
                    ProviderTile { objectName: "googleTile"; width: parent.width; row: connect.google }
                }
                OBEnter {
                    width: parent.width
                    order: 3
                    rise: 6
                    ProviderTile { objectName: "outlookTile"; width: parent.width; row: connect.outlook }
                }
                AuthErrorLine {
                    objectName: "connectFailure"
                    width: parent.width
                    message: connect.failure
                }
                OBEnter {
                    width: parent.width
                    order: 4
                    rise: 14
                    OBNote {
                        width: parent.width
                        icon: "shield-check"
                        text: qsTr("Reads and writes your events only. No email, no contacts, no files.")
                    }
                }
            }
        }
    }

    // One provider's tile: its icon and name, the connected account under it,
    // and Connect, Cancel (with the dots, while the browser waits) or "Connected".
    component ProviderTile: OBConnectHead {
        id: tile
        readonly property bool busy: row.busy

        enabled: row.enabled
        opacity: row.enabled ? 1 : 0.5
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }

        LucideIcon { name: tile.row.icon; size: 18; color: OB.ink }
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Account page: who is signed in and how, the sync between this user's
// computers with "Sync now", and signing out (no confirmation: signing back in
// is instant and the data stays).
Column {
    id: root

    readonly property AccountSettingsModel model: account

    spacing: 26

    AccountSettingsModel {
        id: account
        store: Store
    }

    SettingsGroup {
        arrives: 1
        label: "Account"

        SettingsRow {
            objectName: "sessionRow"
            visible: account.hasSession
            title: account.sessionTitle
            detail: account.sessionEmail
            Text {
                objectName: "signedInWith"
                text: account.signedInWith
                textFormat: Text.PlainText
                font: Fonts.ui(13)
                color: V8.ink3
            }
        }

        SettingsRow {
            objectName: "syncRow"
            title: "Sync between your computers"
            detail: account.syncDetail
            Row {
                spacing: 12
                SettingsStatus {
                    objectName: "syncChip"
                    anchors.verticalCenter: parent.verticalCenter
                    status: account.chipStatus
                    label: account.chipText
                }
                SettingsButtonStyle {
                    objectName: "syncNow"
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "secondary"
                    text: "Sync now"
                    // The dots run only while this window has the keyboard.
                    busy: account.syncing && Window.active
                    enabled: account.canSync
                    onClicked: account.syncNow()
                }
            }
        }
    }

    SettingsGroup {
        arrives: 2
        footnote: "Your data stays on this computer — signing back in is instant."
        SettingsRow {
            title: "Sign out"
            SettingsButtonStyle {
                objectName: "signOut"
                kind: "secondary"
                text: "Sign out"
                onClicked: account.signOut()
            }
        }
    }
}

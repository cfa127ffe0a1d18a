import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Account page.
SettingsView {
    id: view
    pages: ({ general: generalPage, account: page })
    Component.onCompleted: view.router.select("account")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        AccountSettings {}
    }
}

import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Appearance page.
SettingsView {
    id: view
    pages: ({ general: generalPage, appearance: appearancePage })
    Component.onCompleted: view.router.select("appearance")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: appearancePage
        AppearanceSettings {}
    }
}

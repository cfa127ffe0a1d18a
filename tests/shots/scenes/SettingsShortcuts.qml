import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Shortcuts page.
SettingsView {
    id: view
    pages: ({ general: generalPage, shortcuts: page })
    Component.onCompleted: view.router.select("shortcuts")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        ShortcutsSettings {}
    }
}

import QtQuick
import Plenwick.Views

// The settings window on the fixture with the About page.
SettingsView {
    id: view
    pages: ({ general: generalPage, about: page })
    Component.onCompleted: view.router.select("about")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        AboutSettings {}
    }
}

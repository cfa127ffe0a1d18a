import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Notifications page.
SettingsView {
    id: view
    pages: ({ general: generalPage, notifications: page })
    Component.onCompleted: view.router.select("notifications")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        NotificationsSettings {}
    }
}

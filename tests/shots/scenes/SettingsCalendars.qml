import QtQuick
import Plenwick.Views

// The settings window with the Calendars page: Ana's Google account and her
// Outlook account, whose sign-in lapsed.
SettingsView {
    id: view
    pages: ({ general: generalPage, calendars: page })
    Component.onCompleted: view.router.select("calendars")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        CalendarsSettings {}
    }
}

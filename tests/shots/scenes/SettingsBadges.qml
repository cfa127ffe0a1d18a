import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The sidebar with a row for every section and the badges of a store whose
// Outlook account waits for a reconnect; the pages other than General are
// stand-ins here, so the scene opens on General rather than the store's section.
SettingsView {
    id: view
    pages: ({ general: generalPage, appearance: blank, notifications: blank, shortcuts: blank, calendars: blank,
              tasks: blank, integrations: blank, linear: blank, account: blank, updates: blank, about: blank })
    Component.onCompleted: view.router.select("general")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: blank
        Item { implicitHeight: 200 }
    }
}

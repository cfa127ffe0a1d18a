import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The sidebar with a row for every section and the badges of a store whose
// Outlook account waits for a reconnect; the pages other than General are
// stand-ins here.
SettingsView {
    pages: ({ general: generalPage, appearance: blank, notifications: blank, shortcuts: blank, calendars: blank,
              tasks: blank, integrations: blank, linear: blank, account: blank, updates: blank, about: blank })
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: blank
        Item { implicitHeight: 200 }
    }
}

import QtQuick
import Plenwick.Views

// The settings window on the fixture: the sidebar with the rows that have a
// page, and the General page (the store's section, Account, has no page in this scene).
SettingsView {
    pages: ({ general: generalPage })
    Component {
        id: generalPage
        GeneralSettings {}
    }
}

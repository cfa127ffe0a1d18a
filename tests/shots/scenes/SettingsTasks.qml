import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Tasks and events page.
SettingsView {
    id: view
    pages: ({ general: generalPage, tasks: tasksPage })
    Component.onCompleted: view.router.select("tasks")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: tasksPage
        TasksEventsSettings {}
    }
}

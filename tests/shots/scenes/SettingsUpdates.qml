import QtQuick
import Plenwick.Views

// The settings window on the fixture with the Updates page: a newer version
// waits in the top half; below, the same page of a build without an update feed.
SettingsView {
    id: view
    pages: ({ general: generalPage, updates: page })
    Component.onCompleted: view.router.select("updates")
    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: page
        Column {
            spacing: 40
            UpdatesSettings {
                width: parent.width
                updater: QtObject {
                    property bool isConfigured: true
                    property bool canCheckForUpdates: true
                    property bool coolingDown: false
                    property bool hasAvailableUpdate: true
                    property string availableVersion: "2.3"
                    property bool automaticallyChecks: true
                    property date lastCheckDate: new Date(Date.now() - 5 * 60000)
                    function checkForUpdates() {}
                    function installAvailableUpdate() {}
                }
            }
            UpdatesSettings {
                width: parent.width
                updater: QtObject {
                    property bool isConfigured: false
                    property bool canCheckForUpdates: false
                    property bool coolingDown: false
                    property bool hasAvailableUpdate: false
                    property string availableVersion: ""
                    property bool automaticallyChecks: false
                    function checkForUpdates() {}
                    function installAvailableUpdate() {}
                }
            }
        }
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The settings window: it draws its own frame, as the main window does, and
// opens at 920 × 660 the first time, then where the user left it.
Window {
    id: window

    required property var updater

    objectName: "settings"
    title: "Plenwick Settings"
    width: 920
    height: 660
    minimumWidth: 760
    minimumHeight: 520
    flags: Qt.Window | Qt.FramelessWindowHint
    color: V8.canvas
    palette.toolTipBase: V8.raised
    palette.toolTipText: V8.ink

    SettingsView {
        anchors.fill: parent
        updater: window.updater
        pages: ({ general: generalPage })
    }

    Component {
        id: generalPage
        GeneralSettings {}
    }

    // A build without an update feed never checks; say so rather than offer
    // checks that cannot run (until the Software Update page says it).
    // At the foot of the sidebar, clear of the pages.
    Text {
        objectName: "updatesOff"
        visible: !window.updater.isConfigured && Store.isSignedIn
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.bottomMargin: 16
        width: 180
        text: "Update checks are off: this build names no update feed."
        wrapMode: Text.WordWrap
        font: Fonts.ui(11)
        color: V8.ink3
    }
}

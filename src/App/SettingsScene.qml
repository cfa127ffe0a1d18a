import QtQuick
import Plenwick.Core
import Plenwick.Views

// The settings window.
Window {
    id: window

    required property var updater

    objectName: "settings"
    title: "Plenwick Settings"
    width: 1100
    height: 760
    color: palette.window

    // Nobody signed in: the placeholder that sends the user to the main window.
    SignInPrompt {
        objectName: "signedOutPrompt"
        anchors.fill: parent
        z: 1
        visible: !Store.isSignedIn
        roomy: true
        message: qsTr("Your accounts, calendars and preferences are all here once you do.")
        buttonTitle: qsTr("Open Plenwick to sign in")
    }

    // A build without an update feed never checks; say so rather than offer checks that cannot run.
    Text {
        objectName: "updatesOff"
        visible: !window.updater.isConfigured
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        text: "Update checks are off: this build names no update feed."
        font.pixelSize: 12
        color: window.palette.windowText
        opacity: 0.6
    }
}

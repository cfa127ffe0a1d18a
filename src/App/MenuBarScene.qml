import QtQuick
import Plenwick.Core
import Plenwick.Views

// The panel of the menu-bar item: a frameless window that closes when it loses
// the focus. Its header carries the label's line, which the tray cannot show.
Window {
    id: panel

    required property var label

    objectName: "menuBarPanel"
    title: "Plenwick Panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360
    height: header.implicitHeight + (signedOut.visible ? signedOut.implicitHeight : 0)
    color: palette.window

    onActiveChanged: if (!active) panel.hide()

    Column {
        id: header
        width: parent.width
        topPadding: 14
        leftPadding: 16
        rightPadding: 10
        bottomPadding: 10
        spacing: 2

        Text {
            text: "Plenwick"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: panel.palette.windowText
        }
        Text {
            textFormat: Text.PlainText
            visible: panel.label.hasText
            width: header.width - header.leftPadding - header.rightPadding
            text: panel.label.text
            font.pixelSize: 13
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
            color: panel.palette.windowText
        }
    }

    // Nobody signed in: the compact placeholder under the header.
    SignInPrompt {
        id: signedOut
        objectName: "signedOutPrompt"
        anchors.top: header.bottom
        width: parent.width
        visible: !Store.isSignedIn
        roomy: false
        message: qsTr("Sign in to see today's meetings and tasks here.")
        buttonTitle: qsTr("Open Plenwick to sign in")
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Shots

// The assistant's connect cards in the side column's chat: a second Google
// account just landed with its calendars picker open (the calendars shared
// with Ana switched off), a Slack connect that failed, and Outlook waiting for
// the browser.
Rectangle {
    id: sheet
    color: V8.canvas

    Component.onCompleted: {
        ConnectCardScene.showCards()
        ConnectCardScene.landGoogle()
        ConnectCardScene.failSlack()
        ConnectCardScene.outlookWaits()
        chat.active = true
    }
    Component.onDestruction: ConnectCardScene.reset()

    Rectangle {
        x: 24
        y: 24
        width: 420
        height: sheet.height - 48
        color: V8.canvas
        border.width: 1
        border.color: V8.line
        Loader {
            id: chat
            anchors.fill: parent
            active: false
            sourceComponent: PlenwickChatView { large: false }
        }
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Calendars page asking before it removes the Outlook account.
Rectangle {
    color: V8.canvas

    CalendarsSettings {
        id: page
        x: 40
        y: 32
        width: parent.width - 80
        // Asked once the scene is in its window: a popup opened before it has one stays hidden.
        Component.onCompleted: Qt.callLater(() => page.removing = "ana.lima@outlook.example")
    }
}

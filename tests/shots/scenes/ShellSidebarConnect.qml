import QtQuick
import Plenwick.Samples

// The open rail's calendars list while a calendar connect waits for the
// browser (`failure` empty), or after one was refused with `failure`. The
// connect begins once the list is on screen, as from its add menu, so the
// list sees its own connect fail.
ShellRailOpen {
    property string flow: "microsoft"
    property string failure: ""

    Timer {
        interval: 200
        running: true
        onTriggered: {
            CardSamples.setCalendarConnect(parent.flow)
            if (parent.failure !== "") CardSamples.setCalendarConnect("", parent.failure)
        }
    }
    Component.onDestruction: CardSamples.setCalendarConnect("")
}

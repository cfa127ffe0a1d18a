import QtQuick
import Plenwick.Samples

// The open rail's calendars list while a calendar connect waits for the
// browser (`failure` empty), or after one was refused with `failure`.
ShellRailOpen {
    property string flow: "microsoft"
    property string failure: ""

    Component.onCompleted: {
        CardSamples.setCalendarConnect(flow)
        if (failure !== "") CardSamples.setCalendarConnect("", failure)
    }
    Component.onDestruction: CardSamples.setCalendarConnect("")
}

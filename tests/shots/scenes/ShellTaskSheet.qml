import QtQuick
import Plenwick.Core
import Plenwick.Samples

// The main window on the fixture's week with a revealed task's details up as
// a sheet over the dimmed shell.
ShellCalendar {
    mode: CalendarModes.Week
    Component.onCompleted: Store.selection.taskDetailsToShow = CardSamples.linearTaskWithNotes()
    Component.onDestruction: Store.selection.taskDetailsToShow = undefined
}

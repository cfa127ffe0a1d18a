import QtQuick
import Plenwick.Core

// The main window on the fixture's week after a move the server never answered: the
// store's error line along the bottom of the main column.
ShellCalendar {
    mode: CalendarModes.Week
    Component.onCompleted: Store.lastError = "Couldn't update Design review: Plenwick can't reach the server."
    Component.onDestruction: Store.lastError = undefined
}

import QtQuick
import Plenwick.Core

// The main window on the fixture with the rail open and the Calendar page
// showing the fixture's week.
ShellCalendar {
    mode: CalendarModes.Week
}

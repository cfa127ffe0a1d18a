import QtQuick
import Plenwick.Core
import Plenwick.Views

// The main window as the program opens it on the fixture, with the rail open:
// the wordmark and bell, the search field, every page's entry with Calendar
// chosen, the calendars list, the assistant's status and the account row, and
// the Calendar page on the fixture's week.
ShellCalendar {
    mode: CalendarModes.Week
    allPages: true
    commandPalette: Component { CommandPalette {} }
}

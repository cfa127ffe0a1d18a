import QtQuick
import Plenwick.Core
import Plenwick.Shots

// The fixture's week, whose assistant day holds Tuesday's focus block: the
// block drawn as held, and the toolbar's line counting it as focus.
ShellCalendar {
    mode: CalendarModes.Week
}

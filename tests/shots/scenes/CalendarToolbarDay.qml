import QtQuick
import Plenwick.Core

// The calendar toolbar in the day layout at three widths: the title keeps the
// room of the widest day's, so the stepper beside it stays where it is.
CalendarToolbarWidths {
    mode: CalendarModes.Day
}

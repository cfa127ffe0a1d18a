import QtQuick
import Plenwick.Core
import Plenwick.Shots

// The fixture's week with the store's own offers at the bottom of the main
// column: Tuesday's team lunch held back from deletion, a lunch with Sam just
// created and the design review just moved, the moved one lowest.
ShellCalendar {
    mode: CalendarModes.Week
    Component.onCompleted: UndoScene.offerAll()
    Component.onDestruction: UndoScene.reset()
}

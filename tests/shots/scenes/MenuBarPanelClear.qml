import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel on the fixture's Tuesday evening, in a plain window:
// every meeting over and the planned task done.
Rectangle {
    color: V8.canvas
    MenuBarView {
        width: 360
        height: implicitHeight
    }
}

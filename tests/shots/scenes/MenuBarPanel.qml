import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel on the fixture's day, hosted in a plain window.
Rectangle {
    color: V8.canvas
    MenuBarView {
        width: 360
        height: implicitHeight
    }
}

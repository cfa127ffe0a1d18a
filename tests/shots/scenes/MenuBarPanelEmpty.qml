import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel signed in with no calendar connected, in a plain window.
Rectangle {
    color: V8.canvas
    MenuBarView {
        width: 360
        height: implicitHeight
    }
}

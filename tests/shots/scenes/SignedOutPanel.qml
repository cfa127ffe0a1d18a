import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel while nobody is signed in: its signed-out header and the
// compact placeholder, in a plain window.
Rectangle {
    color: V8.canvas
    MenuBarView {
        width: 360
        height: implicitHeight
    }
}

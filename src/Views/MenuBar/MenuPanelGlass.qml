import QtQuick
import Plenwick.Views

// The panel's background: its fill and a 2-point rim centred on the outline,
// whose inner half shows. It takes no clicks.
Item {
    id: glass
    // The window's corner radius: 0 where the window is drawn square.
    property real radius: 0
    property bool opaque: false

    Rectangle {
        anchors.fill: parent
        radius: glass.radius
        color: glass.opaque ? MenuTone.solidGlass : MenuTone.glass
        border.width: 1
        border.color: MenuTone.rim
        // Square, its edges lie on whole pixels and need no smoothing.
        antialiasing: glass.radius > 0
    }
}

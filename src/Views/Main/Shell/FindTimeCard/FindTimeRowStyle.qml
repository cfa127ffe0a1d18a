import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A find-time row as a button (FindTimeRowStyle): its label on a rounded fill
// that takes the hover fill under the pointer and the press fill while
// pressed; it does not scale.
KitButton {
    id: control

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    padding: 0

    background: Rectangle {
        radius: 8
        color: control.pressing ? GK.pressFill : control.hoverLevel > 0 ? GK.hoverFill : "transparent"
        opacity: control.pressing ? 1 : Math.max(control.hoverLevel, 0.0001)
        antialiasing: true
    }
    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: GK.hover } }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A round icon button of the calendars list (SidebarIconStyle, drawn as
// SidebarIconBody): its glyph in Theme.ink2 under the pointer and Theme.ink3
// otherwise, on a well of diameter `circle` that fills while hovered or
// pressed; pressed it shrinks to 0.9 (not with reduce motion). The glyph takes
// its colour from `tint`.
KitButton {
    id: control

    property real circle: 20
    readonly property color tint: hovering ? Theme.ink2 : Theme.ink3

    implicitWidth: Math.max(circle, implicitContentWidth)
    implicitHeight: Math.max(circle, implicitContentHeight)
    containmentMask: RoundedMask { target: control; radius: control.circle / 2 }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.9
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: control.circle
            height: control.circle
            radius: width / 2
            color: control.pressing ? SB.well : control.hovering ? SB.rowHover : "transparent"
            antialiasing: true
        }
        FocusRing {
            radius: control.circle / 2
            isFocused: control.focusShown
        }
    }
}

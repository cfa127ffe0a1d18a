import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A full-width row button of the calendars list (SidebarRowStyle, drawn as
// SidebarRowBody): a rounded fill, `press` while pressed, else `hover` under the
// pointer, else `rest`, and a shrink to `pressScale` while pressed (none with
// reduce motion). The label is the button's content.
KitButton {
    id: control

    property real radius: 9
    property color rest: "transparent"
    property color hover: SB.rowHover
    property color press: SB.well
    property real pressScale: 0.98

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    containmentMask: RoundedMask { target: control; radius: control.radius }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: control.pressScale
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: control.radius
            color: control.pressing ? control.press : control.hovering && control.enabled ? control.hover : control.rest
            antialiasing: true
            Behavior on color { ColorAnimation { duration: GK.hover.duration } }
        }
        FocusRing {
            radius: control.radius
            isFocused: control.focusShown
        }
    }
}

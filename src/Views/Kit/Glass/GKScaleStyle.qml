import QtQuick
import Plenwick.Kit

// The glass kit's press feedback: a button whose label (its contentItem, given by
// the caller) shrinks to `pressScale` while pressed, with the GK.press spring both
// ways; nothing else changes. With reduce motion it does not shrink. The focus
// ring is KitButton's, at `focusRadius`.
KitButton {
    id: control

    property real pressScale: 0.97

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: control.pressScale
        pressCurve: GK.press
        releaseCurve: GK.press
    }
}

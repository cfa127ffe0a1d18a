import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A whole clickable row (RowPressStyle): its content shrinks to 0.985 about
// its leading edge while pressed, with the glass kit's press spring; no colour
// changes. With reduce motion it does not shrink.
KitButton {
    id: control

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: 0.985
        pressCurve: GK.press
        releaseCurve: GK.press
    }
    Component.onCompleted: if (contentItem) contentItem.transformOrigin = Item.Left
    onContentItemChanged: if (contentItem) contentItem.transformOrigin = Item.Left

    background: Item {
        FocusRing {
            radius: 10
            isFocused: control.focusShown
        }
    }
}

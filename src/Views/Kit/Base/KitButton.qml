import QtQuick
import Plenwick.Kit

// What every kit button shares: hover tracking, Tab focus, activation with Space
// (the template's own) and Return or Enter, its text as its spoken name, a
// disabled look at 0.45 opacity, and the kit's focus ring around it (its
// background, `focusRadius` at the corners) unless a background of its own
// draws the ring. A button drawn as something else (a check, a switch, a tab)
// says so with `Accessible.role`, which screen readers then hear.
// `hovering`, `pressing` and `focusShown` follow the pointer and keyboard focus;
// the gallery sets them to draw a state without a pointer.
KitButtonBase {
    id: control

    property bool hovering: hovered
    property bool pressing: pressed
    property bool focusShown: visualFocus
    // The corner radius of the button's shape, for the focus ring.
    property real focusRadius: 6
    // How faded a disabled button draws.
    readonly property real disabledOpacity: 0.45

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0
    opacity: enabled ? 1 : disabledOpacity
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : icon.name

    background: Item {
        FocusRing {
            radius: control.focusRadius
            isFocused: control.focusShown
        }
    }

    Keys.onReturnPressed: event => { control.clicked(); event.accepted = true }
    Keys.onEnterPressed: event => { control.clicked(); event.accepted = true }
}

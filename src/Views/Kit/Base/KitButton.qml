import QtQuick
import Plenwick.Kit

// What every kit button shares: hover tracking, Tab focus, activation with Space
// (the template's own) and Return or Enter, its text as its spoken name and a
// disabled look at 0.45 opacity. A button drawn as something else (a check, a
// switch, a tab) says so with `Accessible.role`, which screen readers then hear.
// `hovering`, `pressing` and `focusShown` follow the pointer and keyboard focus;
// the gallery sets them to draw a state without a pointer.
KitButtonBase {
    id: control

    property bool hovering: hovered
    property bool pressing: pressed
    property bool focusShown: visualFocus

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : icon.name

    Keys.onReturnPressed: event => { control.clicked(); event.accepted = true }
    Keys.onEnterPressed: event => { control.clicked(); event.accepted = true }
}

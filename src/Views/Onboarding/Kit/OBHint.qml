import QtQuick

// A key hint of the footer (OBHint): a shortcut that runs `action` from
// anywhere on the screen while `enabled`, taking no space and drawing nothing.
// `keys` names the key as a person would ("esc"). Its identity is keys + label.
QtObject {
    property string keys
    property string label
    // A key sequence, e.g. "Escape"; none: the hint does nothing.
    property string shortcut: ""
    property bool enabled: true
    property var action: null
    readonly property string identity: keys + label
}

import QtQuick

// The footer's left slot (OBFooterLeft): a "Back" button that also answers
// Escape, a text link with its own title, or nothing.
QtObject {
    enum Kind { None, Back, Link }

    property int kind: OBFooterLeft.None
    property string title: ""
    property var action: null
}

import QtQuick

// The toolbar's tool tip with the toolbar at the bottom of the window: the tip
// goes over the button.
ToolTipsToolbar {
    atBottom: true
}

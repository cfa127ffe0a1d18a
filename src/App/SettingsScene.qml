import QtQuick

// The settings window.
Window {
    id: window

    required property var store

    objectName: "settings"
    title: "Plenwick Settings"
    width: 1100
    height: 760
    color: palette.window
}

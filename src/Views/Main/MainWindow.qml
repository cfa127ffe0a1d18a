import QtQuick

// The main window's root view.
Item {
    id: root

    // The shared central store.
    required property var store
}

import QtQuick

// The main window's root view. Views read the central store as the singleton
// Store of Plenwick.Core.
Item {
    id: root
}

import QtQuick

// A fixed vertical space (AuthGap).
Item {
    implicitHeight: height
}

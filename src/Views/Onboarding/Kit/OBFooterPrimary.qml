import QtQuick

// The footer's primary button (OBFooterPrimary): disabled while `busy` (which
// shows the pulsing dots) or not `enabled`; while `isDefault` and not busy it
// is the screen's default button, pressed by Return.
QtObject {
    property string title
    property bool enabled: true
    property bool busy: false
    property bool isDefault: false
    property var action: null
}

import QtQuick
import Plenwick.Kit

// A connection's status: a coloured dot and a label ("Connected",
// "Reconnect", "Sync error", "Paused", or `text`). Clickable when
// `clickable`, whose label darkens under the pointer.
KitButton {
    id: control

    // "connected", "actionNeeded", "failed" or "paused".
    property string status: "connected"
    // Replaces the status's own label when set (even to "").
    property var label: undefined
    property bool clickable: false

    readonly property string defaultLabel: status === "actionNeeded" ? "Reconnect"
                                         : status === "failed" ? "Sync error"
                                         : status === "paused" ? "Paused" : "Connected"
    readonly property color dotColor: status === "actionNeeded" ? V8.accent
                                    : status === "failed" ? V8.danger
                                    : status === "paused" ? V8.ink3 : V8.sage.bar

    text: label !== undefined ? label : defaultLabel
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.TabFocus : Qt.NoFocus
    opacity: 1
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    HoverHandler { enabled: control.clickable; cursorShape: Qt.PointingHandCursor }

    contentItem: Item {
        Row {
            id: row
            spacing: 6
            Rectangle {
                width: 6
                height: 6
                radius: 3
                color: control.dotColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: control.clickable && control.hovering && control.enabled ? V8.ink : V8.ink3
                anchors.verticalCenter: parent.verticalCenter
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
        }
    }
}

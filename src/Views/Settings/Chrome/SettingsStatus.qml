import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A connection's status: a coloured dot and a label ("Connected",
// "Reconnect", "Sync error", "Paused", or `text`). Clickable when
// `clickable`, whose label darkens under the pointer.
KitButton {
    id: control

    // A ConnectionStatuses value.
    property int status: ConnectionStatuses.Connected
    // Replaces the status's own label when set (even to "").
    property var label: undefined
    property bool clickable: false

    readonly property string defaultLabel: status === ConnectionStatuses.ActionNeeded ? "Reconnect"
                                         : status === ConnectionStatuses.Failed ? "Sync error"
                                         : status === ConnectionStatuses.Paused ? "Paused" : "Connected"
    readonly property color dotColor: status === ConnectionStatuses.ActionNeeded ? V8.accent
                                    : status === ConnectionStatuses.Failed ? V8.danger
                                    : status === ConnectionStatuses.Paused ? V8.ink3 : V8.sage.bar

    text: label !== undefined ? label : defaultLabel
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.TabFocus : Qt.NoFocus
    opacity: 1
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    HoverHandler { enabled: control.clickable; cursorShape: Qt.PointingHandCursor }

    // A change of state glides: the dot's colour turns and the old label fades
    // into the new one (so a row that comes to need the user, and raises the
    // attention count, does not snap).
    property color shownDot: dotColor
    property color leavingDot: dotColor
    property string leavingText: ""
    property real change: 1
    property bool ready: false
    Component.onCompleted: ready = true
    onDotColorChanged: restyle()
    onTextChanged: restyle()
    function restyle() {
        if (Qt.colorEqual(dotColor, shownDot) && text === labelText.shownText) return
        if (!ready || Motion.reduceMotion) {
            changing.stop()
            shownDot = dotColor
            labelText.shownText = text
            change = 1
            return
        }
        const c = Math.max(0, Math.min(1, change))
        leavingDot = Qt.tint(leavingDot, Qt.rgba(shownDot.r, shownDot.g, shownDot.b, c))
        if (c >= 0.5) leavingText = labelText.shownText
        shownDot = dotColor
        labelText.shownText = text
        change = 0
        changing.run(1, V8.motion.glide)
    }
    CurveAnimation { id: changing; target: control; propertyName: "change" }

    contentItem: Item {
        Row {
            id: row
            spacing: 6
            Rectangle {
                readonly property real blend: Math.max(0, Math.min(1, control.change))
                width: 6
                height: 6
                radius: 3
                color: blend >= 1 ? control.shownDot
                                  : Qt.tint(control.leavingDot, Qt.rgba(control.shownDot.r, control.shownDot.g, control.shownDot.b, blend))
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: labelText.implicitWidth
                implicitHeight: labelText.implicitHeight
                Text {
                    visible: control.change < 1
                    opacity: 1 - Math.max(0, Math.min(1, control.change))
                    text: control.leavingText
                    textFormat: Text.PlainText
                    font: labelText.font
                    color: labelText.color
                }
                Text {
                    id: labelText
                    property string shownText: control.text
                    opacity: Math.max(0, Math.min(1, control.change))
                    text: shownText
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: control.clickable && control.hovering && control.enabled ? V8.ink : V8.ink3
                    Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                }
            }
        }
    }
}

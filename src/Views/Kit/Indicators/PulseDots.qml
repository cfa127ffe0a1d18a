import QtQuick
import Plenwick.Kit

// The busy indicator: three dots pulsing in a wave that travels left to right,
// drawn from the shared clock (at most 30 frames a second, none while inactive
// or while the window is not active, when the dots freeze). Inactive dots rest
// at 0.8 scale and 0.4 opacity.
Item {
    id: root

    property bool active: true
    property color color: V8.ink3
    // The diameter of one dot.
    property real dot: 5
    // Seconds per pulse.
    property real period: 1.1

    implicitWidth: dot * 3 + dot * 0.75 * 2
    implicitHeight: dot

    Accessible.role: Accessible.Indicator
    Accessible.name: active ? "Loading" : ""

    FrameTicker {
        id: ticker
        running: root.active
    }

    Row {
        anchors.centerIn: parent
        spacing: root.dot * 0.75
        Repeater {
            model: 3
            Rectangle {
                required property int index
                readonly property var look: Indicators.pulseDot(ticker.time, root.period, index, root.active)
                width: root.dot
                height: root.dot
                radius: root.dot / 2
                color: root.color
                scale: look.scale
                opacity: look.opacity
                antialiasing: true
            }
        }
    }
}

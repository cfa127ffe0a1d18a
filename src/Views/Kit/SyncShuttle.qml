import QtQuick
import Plenwick.Kit

// Two tiny arrows, right above left, that slide past each other while a sync
// runs, in `activeColor`; idle, both rest centred in `idleColor`. Drawn from the
// shared clock; paused while idle or while the window is not active.
Item {
    id: root

    property bool active: false
    property color idleColor: V8.ink3
    property color activeColor: V8.ink
    // Seconds per pass.
    property real period: 1.2
    // How far each arrow travels either side of the centre.
    property real travel: 4

    readonly property real phase: Indicators.shuttlePhase(ticker.time, period, active)
    readonly property color tint: active ? activeColor : idleColor

    implicitWidth: 17
    implicitHeight: 18
    clip: true

    FrameTicker {
        id: ticker
        running: root.active
    }

    Column {
        anchors.centerIn: parent
        spacing: 1
        Repeater {
            model: [{ name: "arrow-right", direction: 1 }, { name: "arrow-left", direction: -1 }]
            LucideIcon {
                required property var modelData
                readonly property var arrow: Indicators.shuttleArrow(root.phase, root.travel, modelData.direction, root.active)
                name: modelData.name
                size: 7.5
                color: root.tint
                opacity: arrow.opacity
                transform: Translate { x: arrow.shift }
            }
        }
    }
}

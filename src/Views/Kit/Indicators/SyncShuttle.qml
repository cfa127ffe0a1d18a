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
            model: [{ direction: 1 }, { direction: -1 }]
            // A small bold arrow pointing right (+1) or left (−1).
            Canvas {
                id: arrowCanvas
                required property var modelData
                readonly property var arrow: Indicators.shuttleArrow(root.phase, root.travel, modelData.direction, root.active)
                readonly property color tint: root.tint
                width: 7.5
                height: 7.5
                antialiasing: true
                opacity: arrow.opacity
                transform: Translate { x: arrowCanvas.arrow.shift }
                onTintChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    if (modelData.direction < 0) {
                        ctx.translate(width, 0)
                        ctx.scale(-1, 1)
                    }
                    ctx.lineWidth = 1.4
                    ctx.lineCap = "round"
                    ctx.lineJoin = "round"
                    ctx.strokeStyle = tint
                    ctx.beginPath()
                    ctx.moveTo(1, height / 2)
                    ctx.lineTo(width - 1, height / 2)
                    ctx.moveTo(width - 3.5, height / 2 - 2.6)
                    ctx.lineTo(width - 1, height / 2)
                    ctx.lineTo(width - 3.5, height / 2 + 2.6)
                    ctx.stroke()
                }
            }
        }
    }
}

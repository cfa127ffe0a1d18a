import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The hero's countdown: a track, an arc from twelve o'clock running clockwise
// to `progress`, and the time left in the middle, rolling down as it changes.
Item {
    id: ring
    property string label: ""
    property real progress: 0
    property bool live: false
    property real size: 40
    readonly property real lineWidth: 0.07 * size
    // The arc as drawn, moving to `progress` along the ring's curve.
    property real shownProgress: 0
    width: size
    height: size
    Accessible.ignored: true

    CurveAnimation { id: sweep; target: ring; propertyName: "shownProgress" }
    Timer { id: wait; interval: 100; onTriggered: sweep.run(ring.progress, MenuOpenMotion.ring) }
    onProgressChanged: {
        sweep.stop()
        wait.restart()
    }
    Component.onCompleted: wait.restart()

    // Drawn with the painter, which keeps a small ring round without a
    // multisampled layer.
    Canvas {
        id: canvas
        anchors.fill: parent
        antialiasing: true
        readonly property color track: V8.lineSoft
        readonly property color arc: V8.accent
        onTrackChanged: requestPaint()
        onArcChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = ring.size / 2
            const r = (ring.size - ring.lineWidth) / 2
            ctx.lineWidth = ring.lineWidth
            ctx.lineCap = "butt"
            ctx.strokeStyle = track
            ctx.beginPath()
            ctx.arc(c, c, r, 0, 2 * Math.PI)
            ctx.stroke()
            const p = Math.max(0, Math.min(1, ring.shownProgress))
            if (p <= 0.0005) return
            ctx.strokeStyle = arc
            ctx.beginPath()
            ctx.arc(c, c, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * p)
            ctx.stroke()
        }
    }
    onShownProgressChanged: canvas.requestPaint()
    RollingNumber {
        objectName: "ringLabel"
        anchors.centerIn: parent
        direction: -1
        text: ring.label
        font: Fonts.ui(11, Font.DemiBold)
        color: ring.live ? V8.accent : V8.ink
    }
}

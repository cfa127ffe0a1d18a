import QtQuick
import Plenwick.Kit

// A thin ring that empties once, evenly, over `duration` seconds from when it
// comes on screen: the remaining arc starts at 12 o'clock and runs clockwise over
// a full `track` circle. Showing a new ring restarts the count; changing
// `duration` meanwhile does not. Hidden from accessibility.
Item {
    id: root

    property real duration: 6
    property real size: 16
    property real lineWidth: 2
    property color color: V8.ink2
    property color track: V8.line
    property real remaining: 1

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Component.onCompleted: {
        remaining = 1
        countdown.duration = Math.max(0, root.duration * 1000)
        countdown.start()
    }

    NumberAnimation {
        id: countdown
        target: root
        property: "remaining"
        from: 1
        to: 0
        easing.type: Easing.Linear
    }

    // Drawn with the painter, which keeps a small circle round.
    Canvas {
        id: canvas
        // Room for the half of the line that lies outside the circle.
        anchors.fill: parent
        anchors.margins: -Math.ceil(root.lineWidth)
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = width / 2
            // The stroke is centred on the circle, as wide as lineWidth.
            const r = root.size / 2
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.track
            ctx.lineCap = "butt"
            ctx.beginPath()
            ctx.arc(c, c, r, 0, 2 * Math.PI)
            ctx.stroke()
            if (root.remaining <= 0) return
            ctx.strokeStyle = root.color
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(c, c, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * root.remaining)
            ctx.stroke()
        }
    }
    onRemainingChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onTrackChanged: canvas.requestPaint()
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A round check box whose tick draws itself: turning on fills the disc from a
// fifth of its size and draws the tick from its start to its end.
Item {
    id: check
    property bool isOn: false
    property real size: 14
    width: size
    height: size

    property real amount: isOn ? 1 : 0
    Behavior on amount { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale } }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.tint(MenuTone.hollow, Qt.rgba(V8.accent.r, V8.accent.g, V8.accent.b, Math.min(1, check.amount)))
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: V8.accent
        scale: 0.2 + 0.8 * check.amount
        opacity: Math.max(0, Math.min(1, check.amount))
        antialiasing: true
    }
    // The tick, drawn with the painter as far as it has come.
    Canvas {
        id: tick
        anchors.fill: parent
        antialiasing: true
        visible: check.amount > 0.01
        readonly property color ink: V8.onAccent
        onInkChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const points = MenuOpenMotion.tick(check.size, Math.max(0, Math.min(1, check.amount)))
            if (points.length < 2) return
            ctx.strokeStyle = ink
            ctx.lineWidth = 1.8
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            for (let i = 1; i < points.length; ++i) ctx.lineTo(points[i].x, points[i].y)
            ctx.stroke()
        }
    }
    onAmountChanged: tick.requestPaint()
}

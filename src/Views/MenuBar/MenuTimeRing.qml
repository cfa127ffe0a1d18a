import QtQuick
import QtQuick.Shapes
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

    Shape {
        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            strokeColor: V8.lineSoft
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2; radiusY: radiusX
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.shownProgress > 0.0005 ? V8.accent : "transparent"
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2; radiusY: radiusX
                startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, ring.shownProgress))
            }
        }
    }
    RollingNumber {
        objectName: "ringLabel"
        anchors.centerIn: parent
        direction: -1
        text: ring.label
        font: Fonts.ui(11, Font.DemiBold)
        color: ring.live ? V8.accent : V8.ink
    }
}

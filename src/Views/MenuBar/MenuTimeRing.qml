import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// The hero's countdown: a track, an arc from twelve o'clock and the time left.
Item {
    id: ring
    property string label: ""
    property real progress: 0
    property bool live: false
    property real size: 40
    readonly property real lineWidth: 0.07 * size
    width: size
    height: size
    Accessible.ignored: true

    Behavior on progress {
        SequentialAnimation {
            PauseAnimation { duration: 100 }
            NumberAnimation { duration: 900; easing.type: Easing.Bezier; easing.bezierCurve: [0.16, 1, 0.3, 1, 1, 1] }
        }
    }

    Shape {
        anchors.fill: parent
        layer.enabled: true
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
            strokeColor: V8.accent
            strokeWidth: ring.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.size / 2; centerY: ring.size / 2
                radiusX: (ring.size - ring.lineWidth) / 2; radiusY: radiusX
                startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, ring.progress))
            }
        }
    }
    Text {
        anchors.centerIn: parent
        width: ring.size - 8
        horizontalAlignment: Text.AlignHCenter
        text: ring.label
        font: Fonts.ui(11, Font.DemiBold)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        color: ring.live ? V8.accent : V8.ink
    }
}

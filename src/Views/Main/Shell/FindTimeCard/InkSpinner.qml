import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// A small open ring turning once every 0.8 s (InkSpinner).
Shape {
    id: spinner

    property color color: GK.goldInk

    width: 13
    height: 13
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

    ShapePath {
        fillColor: "transparent"
        strokeColor: spinner.color
        strokeWidth: 1.8
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: 6.5
            centerY: 6.5
            radiusX: 5.6
            radiusY: 5.6
            startAngle: -90
            sweepAngle: 360 * 0.72
        }
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 800
        loops: Animation.Infinite
        running: spinner.visible
    }
}

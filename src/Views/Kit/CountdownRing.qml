import QtQuick
import QtQuick.Shapes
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

    Shape {
        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        ShapePath {
            strokeColor: root.track
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: root.size / 2
                radiusY: root.size / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: root.remaining > 0 ? root.color : "transparent"
            strokeWidth: root.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: root.size / 2
                radiusY: root.size / 2
                startAngle: -90
                sweepAngle: 360 * root.remaining
            }
        }
    }
}

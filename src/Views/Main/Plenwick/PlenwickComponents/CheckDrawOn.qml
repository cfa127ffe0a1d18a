import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// A check that draws itself (CheckDrawOn) in a `size` square as `progress`
// goes from 0 to 1: a disc tinted `color` that reaches 12 % by the half, a
// ring that closes clockwise from the top by 0.625, and the check from 0.35 to
// the end. The caller moves `progress`; nothing here keeps time.
Item {
    id: root

    property real progress: 0
    property real size: 20
    property color color: GK.positive
    readonly property var draw: PK.checkDrawOn(progress)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
        opacity: root.draw.discOpacity
        antialiasing: true
    }
    // The ring's line is centred on the circle: its outer half lies outside the square.
    Shape {
        anchors.fill: parent
        anchors.margins: -2
        visible: root.draw.ring > 0
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            PathAngleArc {
                centerX: root.size / 2 + 2
                centerY: root.size / 2 + 2
                radiusX: root.size / 2
                radiusY: root.size / 2
                startAngle: -90
                sweepAngle: 360 * root.draw.ring
            }
        }
    }
    CheckShape {
        anchors.fill: parent
        anchors.margins: root.size * 0.24
        visible: root.draw.check > 0
        trim: root.draw.check
        color: root.color
        lineWidth: 2.4
    }
}

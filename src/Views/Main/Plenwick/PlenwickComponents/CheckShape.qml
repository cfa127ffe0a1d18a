import QtQuick
import QtQuick.Shapes
import Plenwick.Views

// The open check-mark polyline (CheckShape) in its own box, stroked in
// `color` `lineWidth` wide with round ends, drawn from its short stroke to
// its tip as far as `trim` (0 to 1) goes.
Shape {
    id: root

    property real trim: 1
    property color color: "black"
    property real lineWidth: 2
    property int joinStyle: ShapePath.RoundJoin

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4
    Accessible.ignored: true

    ShapePath {
        fillColor: "transparent"
        strokeColor: root.trim > 0 ? root.color : "transparent"
        strokeWidth: root.lineWidth
        capStyle: ShapePath.RoundCap
        joinStyle: root.joinStyle
        miterLimit: 10
        PathSvg { path: PK.checkPath(root.width, root.height, root.trim) || "M 0 0" }
    }
}

import QtQuick
import QtQuick.Shapes

// A rounded rectangle's outline drawn inside its edge, solid or dashed 4 on,
// 3 off, over an optional fill.
Shape {
    id: root

    property real radius: 6
    property color strokeColor: "black"
    property real strokeWidth: 1
    property bool dashed: false
    property color fillColor: "transparent"

    readonly property real inset: strokeWidth / 2
    readonly property real r: Math.max(0, Math.min(radius - inset, width / 2 - inset, height / 2 - inset))

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

    ShapePath {
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth
        fillColor: root.fillColor
        strokeStyle: root.dashed ? ShapePath.DashLine : ShapePath.SolidLine
        // Dash lengths are in stroke widths.
        dashPattern: [4 / root.strokeWidth, 3 / root.strokeWidth]
        startX: root.inset + root.r
        startY: root.inset
        PathLine { x: root.width - root.inset - root.r; y: root.inset }
        PathArc { x: root.width - root.inset; y: root.inset + root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.width - root.inset; y: root.height - root.inset - root.r }
        PathArc { x: root.width - root.inset - root.r; y: root.height - root.inset; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.inset + root.r; y: root.height - root.inset }
        PathArc { x: root.inset; y: root.height - root.inset - root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.inset; y: root.inset + root.r }
        PathArc { x: root.inset + root.r; y: root.inset; radiusX: root.r; radiusY: root.r }
    }
}

import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// The assistant's glyph (PlenwickGlyph): a large and a small four-pointed
// sparkle in a `size` square, the small one over the large one's top right, each
// filled and outlined. The large one is drawn in `color`, the small one in its
// fainter level. It is the icon the name "plenwick" draws. Decoration only.
Item {
    id: root

    property real size: 16
    property color color: V8.ink

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Repeater {
        model: PK.glyphSparkles(root.size)
        Shape {
            required property var modelData
            required property int index
            x: modelData.x
            y: modelData.y
            width: modelData.side
            height: modelData.side
            // The secondary level of the foreground, as the platform draws it.
            opacity: index === 0 ? 1 : 0.55
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.samples: 4
            ShapePath {
                fillColor: root.color
                strokeColor: root.color
                strokeWidth: modelData.lineWidth
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.RoundJoin
                miterLimit: 10
                PathSvg { path: modelData.path }
            }
        }
    }
}

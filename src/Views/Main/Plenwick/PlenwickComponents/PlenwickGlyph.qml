import QtQuick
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

    // One picture drawn with antialiasing and shared by every glyph of its
    // size and colour: a multisampled layer for each sparkle cost a render
    // pass with pipelines of its own.
    Image {
        anchors.fill: parent
        source: PK.glyphImage(root.size, root.color)
        sourceSize.width: root.size
        sourceSize.height: root.size
        // The picture is opaque in its colour; the colour's own alpha fades it.
        opacity: root.color.a
    }
}

import QtQuick
import Plenwick.Kit

// A Lucide icon filling a `size` square, tinted `color` (the foreground around it).
// The name "plenwick" draws the assistant's glyph instead. Decoration only.
Item {
    id: root

    required property string name
    property real size: 16
    property color color: V8.ink

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property bool assistant: Icons.isAssistantGlyph(name)

    Image {
        anchors.fill: parent
        visible: !root.assistant
        source: root.assistant ? "" : Icons.lucide(root.name, root.color)
        sourceSize: Qt.size(Math.ceil(root.size * Screen.devicePixelRatio), Math.ceil(root.size * Screen.devicePixelRatio))
        fillMode: Image.Stretch
        smooth: true
    }

    // The assistant's glyph, made the first time the icon draws it: most icons never do.
    property Item glyph: null
    property Component glyphMadeFrom: null
    readonly property bool wantsGlyph: assistant && Icons.assistantGlyph !== null
    onWantsGlyphChanged: makeGlyph()
    Component.onCompleted: makeGlyph()

    function makeGlyph() {
        if (!wantsGlyph || (glyph && glyphMadeFrom === Icons.assistantGlyph)) return
        if (glyph) glyph.destroy()
        glyph = null
        const made = Icons.assistantGlyph.createObject(root, {
            size: Qt.binding(() => root.size),
            color: Qt.binding(() => root.color),
            visible: Qt.binding(() => root.wantsGlyph)
        })
        if (!made) return
        made.x = Qt.binding(() => (root.width - made.width) / 2)
        made.y = Qt.binding(() => (root.height - made.height) / 2)
        glyph = made
        glyphMadeFrom = Icons.assistantGlyph
    }
}

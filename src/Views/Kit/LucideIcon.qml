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

    Loader {
        anchors.centerIn: parent
        active: root.assistant && Icons.assistantGlyph !== null
        sourceComponent: Icons.assistantGlyph
        onLoaded: {
            item.size = Qt.binding(() => root.size)
            item.color = Qt.binding(() => root.color)
        }
    }
}

import QtQuick
import Plenwick.Kit

// The shadow of a rounded rectangle the size of its parent: `radius`, blur
// `blurRadius`, offset `offsetX`/`offsetY`, in `color`. On the software renderer,
// which runs no shaders, a plain offset rectangle stands in.
Item {
    id: root

    property real radius: 8
    property real blurRadius: 2
    property real offsetX: 0
    property real offsetY: 1
    property color color: Qt.rgba(0, 0, 0, 0.1)

    readonly property real spread: Math.ceil(blurRadius * 2 + 2)

    anchors.fill: parent

    ShaderEffect {
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        x: root.offsetX - root.spread
        y: root.offsetY - root.spread
        width: root.width + 2 * root.spread
        height: root.height + 2 * root.spread

        property size itemSize: Qt.size(width, height)
        property rect box: Qt.rect(root.spread, root.spread, root.width, root.height)
        property real radius: root.radius
        property real softness: root.blurRadius
        property color color: root.color

        fragmentShader: "qrc:/plenwick/kit/shaders/roundedshadow.frag.qsb"
    }

    Rectangle {
        visible: GraphicsInfo.api === GraphicsInfo.Software
        x: root.offsetX
        y: root.offsetY
        width: root.width
        height: root.height
        radius: root.radius
        color: root.color
    }
}

import QtQuick
import Plenwick.Kit

// What makes one block on the calendar stand out while its card is pointed at
// (CalendarGlimmer): an accent ring with a soft glow around its parent, and a
// band of light sweeping across it every 1.6 s unless motion is reduced. The
// band is a shader moved by an animator on the render thread; it exists only
// while the glimmer is active. Both fade over 0.18 s and never take the pointer.
Item {
    id: root

    property bool active: false
    property real radius: 6
    // Where the glow goes, under the block's own content (the block itself by default).
    property Item glowParent: parent
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

    anchors.fill: parent
    enabled: false
    opacity: active ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    // The glow, under the block it surrounds; the software renderer draws the ring alone.
    Loader {
        parent: root.glowParent
        anchors.fill: parent
        z: -1
        opacity: root.opacity
        active: root.visible && !root.software
        sourceComponent: KitShadow { radius: root.radius; blurRadius: 6; offsetY: 0; color: Qt.alpha(Theme.accent, 0.45) }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 2
        border.color: Theme.accent
        antialiasing: true
    }
    Loader {
        objectName: "glimmerSheen"
        anchors.fill: parent
        active: root.active && !Motion.reduceMotion && !root.software
        sourceComponent: ShaderEffect {
            id: sheen
            property size size: Qt.size(width, height)
            property real radius: root.radius
            property real t
            blending: true
            fragmentShader: "qrc:/plenwick/views/Main/Plenwick/shaders/sheen.frag.qsb"
            // On the main thread: a uniform animator's job on the render thread
            // can outlive its effect when the scene is torn down.
            NumberAnimation on t {
                from: 0
                to: 1.6
                duration: 1600
                // A few sweeps while pointed at, then the ring alone.
                loops: Motion.ambientPlays
                running: true
            }
        }
    }
}

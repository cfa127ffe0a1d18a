import QtQuick
import QtQuick.Window
import Plenwick.Kit
import Plenwick.Views

// The GPU-drawn halftone dot field (HalftoneField): place it only where
// Halftone.available, behind the content. While `moving` it draws every frame
// (at most 60 a second) and glides to a new `progress` or `split` within about
// a second; still, it draws once at its targets (into a texture the window's
// frames reuse) and again on any change.
// Where it is not available it draws nothing.
Item {
    id: field

    property real progress: 0
    property bool dark: false
    property bool moving: false
    property bool split: false
    readonly property alias driver: driver

    HalftoneDriver {
        id: driver
        progress: field.progress
        dark: field.dark
        moving: field.moving
        split: field.split
        scale: field.Window.window ? field.Screen.devicePixelRatio : 0
    }

    // At most 60 frames a second, whatever the display's rate.
    FrameAnimation {
        property real sinceFrame: 1
        running: field.moving && field.visible && Halftone.available
        onTriggered: {
            sinceFrame += frameTime
            if (sinceFrame < 1 / 60 - 0.001) return
            sinceFrame = 0
            driver.frame()
        }
    }

    ShaderEffect {
        id: effect
        anchors.fill: parent
        visible: Halftone.available

        readonly property real ratio: driver.pixelScale
        property size size: Qt.size(width * ratio, height * ratio)
        property real time: driver.time
        property real pitch: driver.pitch
        property color ink: driver.ink
        property color accent: driver.accent
        property real stepPos: driver.step
        property real strength: driver.strength
        property real pixelScale: driver.pixelScale
        property real layoutMix: driver.layoutMix

        fragmentShader: Halftone.available ? Halftone.shader : ""
        // Still, the field is drawn once into a texture and again only when an
        // input changes, not with every frame of the window around it.
        layer.enabled: !field.moving && visible
    }

    Component.onCompleted: driver.frame()
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One piece of the panel's entrance: while the panel is hidden the piece waits
// transparent, `rise` points low, blurred and a little small; as the panel
// shows, it comes into place after its order's delay. With reduce motion it
// only fades in, at once. Hiding is never animated. Outside the panel (`shown`
// left true) the piece is simply there.
KitEffectFrame {
    id: reveal
    property int order: 0
    property real rise: 10
    property bool shown: true
    default property alias pieces: stage.data

    readonly property bool still: Motion.reduceMotion
    property real progress: 1
    // The piece has come in once: from then on it stays in the window.
    property bool entered: false

    anchor: Qt.point(0.5, 0)
    implicitWidth: stage.childrenRect.width
    implicitHeight: stage.childrenRect.height
    opacity: Math.max(0, Math.min(1, progress))
    offsetY: still ? 0 : rise * (1 - progress)
    // Nothing to blur while it cannot be seen (the hidden state a panel opens from).
    blur: still || progress < 0.02 ? 0 : 5 * Math.max(0, 1 - progress)
    scale: still ? 1 : 0.985 + 0.015 * progress

    // Until its first entrance the piece is laid out but kept out of the window,
    // so the opening's first frame makes no nodes, glyphs or textures for it;
    // later it is only hidden while it waits.
    property Item stageItem: MenuStage {
        id: stage
        parent: reveal.entered ? reveal.contentHolder : null
        width: reveal.width
        height: reveal.height
    }
    // Laid out before each frame's polish while it waits, as the window lays out what it holds.
    Connections {
        target: reveal.entered ? null : reveal.Window.window
        function onAfterAnimating() { stage.layOut() }
    }
    Binding { target: reveal.contentHolder; property: "visible"; value: reveal.progress > 0 }
    onProgressChanged: if (progress > 0) entered = true

    CurveAnimation { id: play; target: reveal; propertyName: "progress" }

    function follow() {
        if (!shown) {
            play.stop()
            progress = 0
        } else if (still) {
            play.run(1, MenuOpenMotion.revealFade)
        } else {
            play.run(1, MenuOpenMotion.rise, MenuOpenMotion.entranceDelay(order))
        }
    }
    onShownChanged: follow()
    Component.onCompleted: {
        progress = shown ? 1 : 0
        entered = progress > 0
        stage.layOut()
    }
}

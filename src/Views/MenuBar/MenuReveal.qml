import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One piece of the panel's entrance: while the panel is hidden the piece waits
// transparent, `rise` points low, blurred and a little small; as the panel
// shows, it comes into place after its order's delay. With reduce motion it
// only fades in, at once. Hiding is never animated. Outside the panel (`shown`
// left true) the piece is simply there.
//
// A list row (`glides`) also glides to a new place: its column puts it there at
// once, and the drawing follows from where it was along the glide spring, in the
// same translation as the entrance. A second shift before the first has settled
// picks up from where the row is drawn, at its speed. The row's first place, and
// every place it takes before it was first drawn, is taken at once; so is every
// move with reduce motion.
KitEffectFrame {
    id: reveal
    property int order: 0
    property real rise: 10
    property bool shown: true
    property bool glides: false
    default property alias pieces: stage.data

    readonly property bool still: Motion.reduceMotion
    property real progress: 1
    // The piece has come in once: from then on it stays in the window.
    property bool entered: false

    anchor: Qt.point(0.5, 0)
    implicitWidth: stage.childrenRect.width
    implicitHeight: stage.childrenRect.height
    opacity: Math.max(0, Math.min(1, progress))
    offsetY: (still ? 0 : rise * (1 - progress)) + shift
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
    // Laid out before each frame's polish while it waits, as the window lays out
    // what it holds; a row takes its first place with its first frame.
    Connections {
        target: !reveal.entered || (reveal.glides && !reveal.placed) ? reveal.Window.window : null
        function onAfterAnimating() {
            if (!reveal.entered) stage.layOut()
            if (reveal.glides && !reveal.placed) {
                reveal.placedY = reveal.y
                reveal.placed = true
            }
        }
    }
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
        contentHolder.visible = Qt.binding(() => reveal.progress > 0)
        progress = shown ? 1 : 0
        entered = progress > 0
        stage.layOut()
    }

    property real shift: 0
    property bool placed: false
    property real placedY: 0
    // The glide's spring, made with the row's first move: most rows never move.
    property QtObject mover: null
    Component {
        id: moverMaker
        CurveAnimation { target: reveal; propertyName: "shift"; epsilon: Motion.epsilonPixels }
    }
    onYChanged: {
        if (!glides) return
        if (placed && !still && Window.window && Window.window.visible) {
            shift += placedY - y
            if (!mover) mover = moverMaker.createObject(reveal)
            mover.run(0, V8.motion.glide)
        }
        placedY = y
    }
}

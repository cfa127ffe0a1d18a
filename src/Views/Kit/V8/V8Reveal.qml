import QtQuick
import Plenwick.Kit

// An entrance: when the view first comes on screen it waits `delay` seconds, then
// fades in, rises `rise` points into place and sharpens from a blur of `blur`
// along V8.motion.reveal. With reduce motion it only fades in, over 0.2 s, at
// once; where frames are drawn in software it is in place from its first
// frame. It never replays for the same view.
Item {
    id: root

    property real delay: 0
    property real rise: 8
    property real blur: 6
    property bool shown: false
    property real progress: 0
    readonly property bool still: Motion.reduceMotion
    // How long it waits before it starts, milliseconds.
    readonly property int startDelay: still ? 0 : Math.max(0, Math.round(delay * 1000))
    default property alias content: frame.content

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    KitEffectFrame {
        id: frame
        anchors.fill: parent
        opacity: Math.min(1, root.progress)
        offsetY: root.still ? 0 : root.rise * (1 - root.progress)
        // Arriving at once it is never blurred: the frame then never loads the blur's effect module.
        blur: root.still || Motion.arrivalsAtOnce ? 0 : root.blur * Math.max(0, 1 - root.progress)
    }

    CurveAnimation { id: reveal; target: root; propertyName: "progress" }
    Component.onCompleted: {
        shown = true
        if (Motion.arrivalsAtOnce) progress = 1
        else if (still) reveal.run(1, Motion.fade)
        else reveal.run(1, V8.motion.reveal, startDelay)
    }
}

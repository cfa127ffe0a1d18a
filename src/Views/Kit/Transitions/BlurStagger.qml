import QtQuick
import Plenwick.Kit

// Text or rows coming out of a blur one after another: when it comes on screen,
// the item waits `beat` seconds per step of `index` (at most `cap` steps), then
// rises 8 pt, sharpens from a blur of 6 and fades in along Motion.reveal. With
// reduce motion it fades in over 0.2 s at once; with `effectEnabled` false it
// simply shows. It plays once per item.
KitEffectFrame {
    id: root

    property int index: 0
    property bool effectEnabled: true
    property real beat: 0.06
    property int cap: 6
    property bool shown: false
    property real progress: effectEnabled ? 0 : 1
    readonly property bool still: Motion.reduceMotion
    // How long it waits before it starts, milliseconds.
    readonly property int startDelay: still ? 0 : Entrances.blurStaggerDelay(index, beat, cap)

    opacity: Math.min(1, progress)
    offsetY: still ? 0 : 8 * (1 - progress)
    blur: still ? 0 : 6 * Math.max(0, 1 - progress)

    CurveAnimation { id: reveal; target: root; propertyName: "progress" }
    Component.onCompleted: {
        shown = true
        if (!effectEnabled) return
        if (still) reveal.run(1, Motion.fade)
        else reveal.run(1, Motion.reveal, startDelay)
    }
}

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

    readonly property bool still: Motion.reduceMotion
    property real progress: 1

    anchor: Qt.point(0.5, 0)
    opacity: Math.max(0, Math.min(1, progress))
    offsetY: still ? 0 : rise * (1 - progress)
    // Nothing to blur while it cannot be seen (the hidden state a panel opens from).
    blur: still || progress < 0.02 ? 0 : 5 * Math.max(0, 1 - progress)
    scale: still ? 1 : 0.985 + 0.015 * progress

    // While it waits it is not drawn at all: the opening's first frame then
    // makes nothing for the pieces still to come, each is made as it starts.
    Binding { target: reveal.contentHolder; property: "visible"; value: reveal.progress > 0 }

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
    Component.onCompleted: progress = shown ? 1 : 0
}

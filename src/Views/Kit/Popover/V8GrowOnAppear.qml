import QtQuick
import Plenwick.Kit

// A card that grows in once, when it first comes on screen: from 0.96 about
// `anchor`, blurred 6 and transparent, to full size, sharp and opaque along
// V8.motion.land. With reduce motion it only fades in over 0.18 s. A card that
// should also animate its removal uses AnyTransition.v8Grow in a TransitionLoader.
KitEffectFrame {
    id: root

    property bool shown: false
    property real progress: 0
    readonly property bool still: Motion.reduceMotion

    opacity: Math.min(1, progress)
    scale: still ? 1 : 0.96 + 0.04 * progress
    blur: still ? 0 : 6 * Math.max(0, 1 - progress)

    CurveAnimation { id: grow; target: root; propertyName: "progress" }
    Component.onCompleted: {
        shown = true
        grow.run(1, still ? KitCurves.growFade : V8.motion.land)
    }
}

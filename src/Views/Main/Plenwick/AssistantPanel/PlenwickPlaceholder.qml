import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The empty composer's hint (PlenwickPlaceholder): one line of `lines` at a
// time with a slow sweep of light; with more than one line the next rises in
// every 3.4 s while the old one drifts up and blurs away (in one frame where
// frames are drawn in software, and without the sweep). It stands still with
// reduce motion and while its window is not active, and goes on from the same
// line when both allow it again. It shows each line once and then rests on the
// first, its sweep played out: an idle composer draws nothing.
Item {
    id: root

    property var lines: []
    property font font: Fonts.ui(14)
    property int index: 0
    // Swaps made so far; the rotation rests after Motion.ambientSwaps of them.
    property int swaps: 0
    readonly property bool resting: root.swaps >= Motion.ambientSwaps(root.lines.length)
    readonly property string shownLine: lines.length > 0 ? lines[index % lines.length] : ""
    // More than one line, motion allowed and the window active (the kit clock's gate).
    readonly property bool animate: gate.ticking

    FrameTicker {
        id: gate
        running: root.lines.length > 1 && !Motion.reduceMotion && !root.resting
    }

    implicitHeight: swap.implicitHeight
    clip: true

    Timer {
        id: rotation
        interval: 3400
        repeat: true
        // A timer that starts again waits its whole interval: a fresh wait after every pause.
        running: root.animate
        onTriggered: {
            root.index = (root.index + 1) % Math.max(1, root.lines.length)
            root.swaps += 1
        }
    }

    TransitionLoader {
        id: swap
        objectName: "placeholderLine"
        width: root.width
        implicitHeight: item ? item.implicitHeight : 0
        key: root.index
        animation: V8.motion.glide
        still: Motion.arrivalsAtOnce
        transition: Motion.reduceMotion ? AnyTransition.opacity() : ({
            insertion: { active: { x: 0, y: 8, blur: 3, opacity: 0 } },
            removal: { active: { x: 0, y: -6, blur: 2, opacity: 0 } }
        })
        sourceComponent: ShimmerText {
            width: root.width
            text: root.shownLine
            font: root.font
            color: V8.ink3
            light: Theme.withOpacity(V8.ink, 0.55)
            period: 2.6
            rest: 0.45
            ambient: true
            // The field under it is named by its lead line; the rotating lines are decoration.
            Accessible.ignored: true
        }
    }
}

import QtQuick
import Plenwick.Kit

// A row that fades, rises 10 pt and grows from 0.97 into place when it comes on
// screen, `index` × 18 ms later than row 0 (no later than the 13th row), with
// Motion.snappy. With reduce motion it only fades in. It plays once per row.
KitEffectFrame {
    id: root

    property int index: 0
    property bool shown: false
    // 0 hidden … 1 in place.
    property real progress: 0
    readonly property bool still: Motion.reduceMotion

    opacity: Math.min(1, progress)
    offsetY: still ? 0 : 10 * (1 - progress)
    scale: still ? 1 : 1 - 0.03 * (1 - progress)

    CurveAnimation { id: arrive; target: root; propertyName: "progress" }
    Timer {
        interval: Entrances.staggerDelay(root.index)
        running: true
        onTriggered: {
            root.shown = true
            arrive.run(1, root.still ? Motion.fade : Motion.snappy)
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The whole panel's entrance: from a little larger and softly blurred it settles
// into place as the panel shows. With reduce motion it does not move.
KitEffectFrame {
    id: settle
    property bool shown: true

    readonly property bool still: Motion.reduceMotion
    property real progress: 1

    anchor: Qt.point(0.5, 0)
    scale: still ? 1 : 1.025 - 0.025 * progress
    blur: still ? 0 : 3 * Math.max(0, 1 - progress)

    CurveAnimation { id: play; target: settle; propertyName: "progress" }
    onShownChanged: {
        if (!shown) {
            play.stop()
            progress = 0
        } else {
            play.run(1, MenuOpenMotion.settle)
        }
    }
    Component.onCompleted: progress = shown ? 1 : 0
}

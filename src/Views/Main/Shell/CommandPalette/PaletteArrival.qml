import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A palette row's entrance: while `animate` holds, the row fades in and drops
// 6 points into place, sharpening from a 4-point blur, 60 ms after it appears
// and 35 ms later for each row before it (rows from the eleventh on together).
// With reduced motion only the fade plays, over 0.18 s. A row made with
// `animate` off, or whose `animate` turns off while it waits, shows at once.
KitEffectFrame {
    id: arrival

    property int index: 0
    property bool animate: true
    property real amount: 0

    readonly property real shownAmount: animate ? amount : 1

    opacity: shownAmount
    offsetY: Motion.reduceMotion ? 0 : 6 * (1 - shownAmount)
    blur: Motion.reduceMotion ? 0 : 4 * (1 - shownAmount)

    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: Math.round(1000 * (0.06 + 0.035 * Math.min(arrival.index, 10))) }
        MotionEase {
            target: arrival
            property: "amount"
            to: 1
            curve: Motion.reduceMotion ? PaletteMotion.reducedEntrance : V8.motion.reveal
        }
    }
    Component.onCompleted: if (animate && amount < 1) entrance.start()
}

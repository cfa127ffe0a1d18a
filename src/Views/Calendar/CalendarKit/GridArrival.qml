import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The arrival of a column's card: it rises 6 points into place and fades in
// along the reveal curve, each card 0.035 s after the one before (at most 14
// steps); with reduce motion only a 0.2 s fade, all at once; where frames are
// drawn in software it is in place from its first frame. It plays once, when
// the card first comes on screen. The content fills it.
Item {
    id: root

    property int index: 0
    property bool shown: false
    default property alias content: holder.data

    readonly property bool still: Motion.reduceMotion || Motion.arrivalsAtOnce

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.shown ? 1 : 0
        transform: Translate {
            y: root.shown || root.still ? 0 : 6
            Behavior on y {
                enabled: !root.still
                MotionEase { curve: V8.motion.reveal }
            }
        }
        Behavior on opacity {
            enabled: !root.still
            MotionEase { curve: V8.motion.reveal }
        }
    }
    Timer {
        id: delay
        interval: Math.round(Cards.arrivalDelay(root.index, root.still) * 1000)
        onTriggered: root.shown = true
    }
    Component.onCompleted: {
        if (shown) return
        if (Motion.arrivalsAtOnce) {
            shown = true
            return
        }
        if (still) {
            fade.start()
            return
        }
        if (delay.interval <= 0) shown = true
        else delay.start()
    }
    NumberAnimation { id: fade; target: holder; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad
        onFinished: root.shown = true }
}

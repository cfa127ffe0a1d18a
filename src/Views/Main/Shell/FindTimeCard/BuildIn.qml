import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A part of the find-time card coming in (BuildIn): while `on` is false it is
// transparent, 10 points low and blurred by 4; when `on` turns true it waits
// `delay` seconds and springs into place, sharpening as it fades in. `still`
// (reduce motion) makes it only fade, at once.
Item {
    id: root

    property bool on: false
    property real delay: 0
    property bool still: Motion.reduceMotion
    default property alias content: frame.content
    property real progress: on ? 1 : 0

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    KitEffectFrame {
        id: frame
        anchors.fill: parent
        opacity: root.progress
        offsetY: root.still ? 0 : 10 * (1 - root.progress)
        blur: root.still ? 0 : 4 * (1 - root.progress)
    }

    CurveAnimation { id: motion; target: root; propertyName: "progress"; epsilon: Motion.epsilonOpacity }
    Component.onCompleted: progress = on ? 1 : 0
    onOnChanged: {
        if (still) motion.run(on ? 1 : 0, PK.easeOut(0.15))
        else motion.run(on ? 1 : 0, FindTimeText.buildInSpring, Math.round(delay * 1000))
    }
}

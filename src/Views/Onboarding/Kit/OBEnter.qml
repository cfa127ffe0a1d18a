import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The staggered entrance of a first-run block (obEnter(order, rise)): when it
// first comes on screen it waits 0.12 s plus 0.065 s per order, then fades in,
// rises `rise` points into place, sharpens from a blur of 8 and grows from 0.985
// about its top edge, along OBMotion.settle. With reduce motion it only fades,
// over 0.25 s, after the same wait; where frames are drawn in software it is in
// place from its first frame. It plays once per instance.
Item {
    id: root

    property int order: 0
    property real rise: 8
    property bool shown: false
    // 0 before the entrance, 1 at rest.
    property real progress: 0
    readonly property bool still: Motion.reduceMotion
    readonly property var hidden: OBMotion.enterHidden(rise, still)
    default property alias content: frame.content

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight

    KitEffectFrame {
        id: frame
        anchors.fill: parent
        anchor: Qt.point(0.5, 0)
        opacity: root.hidden.opacity + (1 - root.hidden.opacity) * root.progress
        offsetY: root.hidden.offsetY * (1 - root.progress)
        blur: root.hidden.blur * Math.max(0, 1 - root.progress)
        scale: root.hidden.scale + (1 - root.hidden.scale) * root.progress
    }

    CurveAnimation {
        id: entrance
        target: root
        propertyName: "progress"
    }

    Component.onCompleted: {
        shown = true
        if (Motion.arrivalsAtOnce) progress = 1
        else entrance.run(1, OBMotion.enterCurve(still), OBMotion.enterDelay(order))
    }
}

import QtQuick
import Plenwick.Kit

// A freshly created item (`active`) pops into size from its top centre, from 0.94
// along V8.motion.land, while an accent wash behind it fades away after 0.15 s
// along V8.motion.reveal. With reduce motion only the wash shows and fades. It
// acts once, when the item comes on screen.
Item {
    id: root

    property bool active: false
    property real cornerRadius: 6
    property real glow: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    transformOrigin: Item.Top

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: V8.accentSoft
        opacity: root.glow
        visible: root.glow > 0
        antialiasing: true
    }
    Item {
        id: holder
        anchors.fill: parent
    }

    CurveAnimation { id: pop; target: root; propertyName: "scale" }
    CurveAnimation { id: wash; target: root; propertyName: "glow"; epsilon: Motion.epsilonOpacity }

    Component.onCompleted: {
        if (!active) return
        glow = 1
        if (!Motion.reduceMotion) {
            scale = 0.94
            pop.run(1, V8.motion.land)
        }
        wash.run(0, V8.motion.reveal, 150)
    }
}

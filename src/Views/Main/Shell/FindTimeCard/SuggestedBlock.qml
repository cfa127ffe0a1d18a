import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A suggested time on a person's track (SuggestedBlock): a gold-edged block
// that pops in after the busy bars start to grow; the chosen one casts a soft
// gold glow.
Item {
    id: block

    property bool chosen: false
    property real popped: Motion.reduceMotion ? 1 : 0
    property real glow: chosen ? 1 : 0
    Behavior on glow { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }

    opacity: Motion.reduceMotion ? 1 : Math.min(1, popped)
    scale: Motion.reduceMotion ? 1 : 0.3 + 0.7 * popped

    KitShadow {
        radius: 5
        blurRadius: 5
        offsetY: 1
        color: Theme.withOpacity(GK.gold, 0.45 * block.glow * Math.min(1, block.popped))
    }
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Theme.withOpacity(GK.gold, 0.25)
        border.width: 1.5
        border.color: GK.gold
        antialiasing: true
    }

    CurveAnimation { id: pop; target: block; propertyName: "popped"; epsilon: Motion.epsilonScale }
    Component.onCompleted: if (!Motion.reduceMotion) pop.run(1, Motion.bubble, 420)
}

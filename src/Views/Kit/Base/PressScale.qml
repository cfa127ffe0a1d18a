import QtQuick
import Plenwick.Kit

// Drives `target.scale` from a pressed flag: down to `pressedScale` along
// `pressCurve`, back to 1 along `releaseCurve` (springs or timing curves). With
// reduce motion the target keeps its size.
QtObject {
    id: motion

    property Item target
    property bool pressed: false
    property real pressedScale: 0.97
    property bool reduceMotion: Motion.reduceMotion
    property var pressCurve: Motion.press
    property var releaseCurve: Motion.release

    readonly property real goal: pressed && !reduceMotion ? pressedScale : 1

    property CurveAnimation animation: CurveAnimation {
        target: motion.target
        propertyName: "scale"
    }

    onGoalChanged: animation.run(goal, pressed ? pressCurve : releaseCurve)
    // Something made pressed starts at its pressed size.
    Component.onCompleted: if (target && goal !== 1) target.scale = goal
}

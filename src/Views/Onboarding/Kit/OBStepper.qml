import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The step indicator (OBStepper): one capsule per step, the current one 18
// wide, the others 6, in ink up to the current step and the line colour
// after it; moves glide. Read as one element: "Step 2 of 7: Sign in".
Row {
    id: root

    property var titles: []
    property int index: 0

    spacing: 5
    Accessible.role: Accessible.Indicator
    Accessible.name: OBMotion.stepperLabel(titles, index)

    Repeater {
        model: root.titles.length
        Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            height: 6
            radius: 3
            width: OBMotion.stepperCapsuleWidth(index, root.index)
            color: OBMotion.stepperCapsuleDone(index, root.index) ? OB.ink : OB.line
            antialiasing: true
            Accessible.ignored: true
            Behavior on width { MotionSpring { curve: V8.motion.glide } }
            Behavior on color { ColorAnimation { duration: V8.motion.glide.duration; easing.type: Easing.OutCubic } }
        }
    }
}

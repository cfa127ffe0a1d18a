import QtQuick
import Plenwick.Kit

// The settings switch: a 32 × 18 capsule, dark when on, with a 14-point knob
// that slides to the on side. It shows `isOn` and reports a click through
// `flipped` with the new value; the owner stores it. Disabled: 45 % opacity.
KitButton {
    id: control

    property bool isOn
    signal flipped(bool on)

    implicitWidth: 32
    implicitHeight: 18
    focusPolicy: Qt.TabFocus
    containmentMask: RoundedMask { target: control; radius: 9 }
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: isOn
    onClicked: flipped(!isOn)

    background: Rectangle {
        radius: height / 2
        color: control.isOn ? V8.ink : V8.line
        // An outline keeps the off capsule apart from the page, also at the disabled 45 %.
        border.width: control.isOn ? 0 : 1
        border.color: Theme.withOpacity(V8.ink3, 0.4)
        antialiasing: true
        Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 220 } }

        Rectangle {
            width: 14
            height: 14
            radius: 7
            y: 2
            x: control.isOn ? parent.width - width - 2 : 2
            color: V8.raised
            border.width: control.isOn ? 0 : 1
            border.color: Theme.withOpacity(V8.ink3, 0.3)
            antialiasing: true
            Behavior on x { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }
        }
    }
    contentItem: Item {}
}

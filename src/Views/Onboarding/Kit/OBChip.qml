import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A selectable chip (OBChip): the title in 12-point medium, with a check that
// grows in from 40 % when on, on a radius-7 fill (the gold chip colour with its
// edge when on, the muted row colour otherwise). Tapping runs `action`; the
// caller owns the selection and passes `isOn`. The chip is as wide off as on,
// its title centred, so picking one never moves its neighbours from under the
// pointer.
KitButton {
    id: control

    property bool isOn: false
    property var perform: null

    implicitWidth: title.implicitWidth + 11 + 5 + 18
    implicitHeight: row.implicitHeight + 8
    Accessible.name: text
    Accessible.selected: isOn
    containmentMask: RoundedMask { target: control; radius: 7 }
    onClicked: if (perform) perform()

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: 0.95
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    background: Rectangle {
        radius: 7
        color: control.isOn ? OB.goldChip : OB.rowFocus
        border.width: 1
        border.color: control.isOn ? OB.goldChipEdge : OB.hairline
        antialiasing: true
        FocusRing { radius: 7; isFocused: control.focusShown }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.isOn ? 5 : 0
            Behavior on spacing { MotionSpring { curve: V8.motion.snap } }
            LucideIcon {
                id: check
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 11
                color: OB.accent
                width: control.isOn ? 11 : 0
                scale: control.isOn ? 1 : 0.4
                opacity: control.isOn ? 1 : 0
                Behavior on width { MotionSpring { curve: V8.motion.snap } }
                Behavior on scale { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }
                Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
            }
            Text {
                id: title
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: Fonts.ui(12, Font.Medium)
                maximumLineCount: 1
                color: control.isOn ? OB.ink : control.hovering ? OB.ink2 : OB.ink3
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
            }
        }
    }
}

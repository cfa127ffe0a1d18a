import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The first-run primary button (OBPrimaryStyle): the label (and, with `arrow`,
// a trailing arrow that steps 2 points right on hover) in 13-point medium on a
// dark rounded rectangle of radius 10 with a small shadow, `styleHeight` tall,
// hugging its label unless `fullWidth`. Pressed it shrinks to 0.97 (in 0.08 s,
// back with the quick spring); hovered its fill drops to 88 %. `busy` shows
// the pulsing dots in place of the label.
KitButton {
    id: control

    property real styleHeight: 40
    property bool fullWidth: false
    // Accepted and kept, not drawn.
    property string keycap: ""
    property bool arrow: false
    property bool busy: false
    property real busyDot: 5
    readonly property bool still: Motion.reduceMotion
    readonly property bool hoverLook: hovering && enabled

    implicitHeight: styleHeight
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    width: fullWidth && parent ? parent.width : implicitWidth
    leftPadding: 18
    rightPadding: arrow ? 16 : 18
    font: Fonts.ui(13, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: 10 }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: OBMotion.pressIn
        releaseCurve: V8.motion.snap
    }

    background: Item {
        KitShadow { radius: 10; blurRadius: 3; offsetY: 2; color: OB.primaryShadow }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.withOpacity(V8.button, control.hoverLook ? 0.88 : 1)
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
        }
        FocusRing { radius: 10; isFocused: control.focusShown }
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8
            opacity: control.busy ? 0 : 1
            Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }

            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: OB.onPrimary
                // A new title fades in; where frames are drawn in software it is
                // there at once (each frame of a fade redraws the whole window).
                onTextChanged: if (!Motion.arrivalsAtOnce) titleFade.restart()
                NumberAnimation { id: titleFade; target: title; property: "opacity"; from: 0; to: 1; duration: Motion.fade.duration; easing.type: Easing.OutCubic }
            }
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.arrow
                name: "arrow-right"
                size: 14
                color: OB.onPrimary
                transform: Translate {
                    x: control.hoverLook && !control.still ? 2 : 0
                    Behavior on x { MotionEase { curve: V8.motion.hover } }
                }
            }
        }
        PulseDots {
            anchors.centerIn: parent
            active: control.busy
            color: OB.onPrimary
            dot: control.busyDot
            period: 1.05
            opacity: control.busy ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
        }
    }
}

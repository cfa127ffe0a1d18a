import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The first-run ghost button (OBGhostStyle): the label in 13-point medium ink
// on a raised rounded rectangle of radius 8 with a hairline border and a soft
// shadow; hovered, the hover fill. Pressed and disabled as the primary button.
KitButton {
    id: control

    property real styleHeight: 36
    property bool fullWidth: false
    readonly property bool hoverLook: hovering && enabled

    implicitHeight: styleHeight
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    width: fullWidth && parent ? parent.width : implicitWidth
    horizontalPadding: 14
    font: Fonts.ui(13, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: 8 }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: OBMotion.pressIn
        releaseCurve: V8.motion.snap
    }

    background: Item {
        KitShadow { radius: 8; blurRadius: 7; offsetY: 4; color: OB.cardShadow }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: control.hoverLook ? V8.hover : OB.ghost
            border.width: 1
            border.color: OB.controlEdge
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
        }
        FocusRing { radius: 8; isFocused: control.focusShown }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: OB.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

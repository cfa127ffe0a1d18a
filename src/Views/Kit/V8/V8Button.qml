import QtQuick
import Plenwick.Kit

// The V8 kit's compact button in four kinds (V8.Primary, V8.Secondary, V8.Quiet,
// V8.Accent) and two sizes: a hover tint (and, for quiet, a darker label), a
// shrink to 0.97 while pressed (down in 0.08 s, back with V8.motion.snap), 0.45
// opacity when disabled. Only secondary has a border. The label is `text` with
// an optional Lucide icon (`icon.name`).
KitButton {
    id: control

    property int kind: V8.Secondary
    property bool small: false

    readonly property var metrics: V8.buttonMetrics(kind, small)
    readonly property var look: V8.buttonLook(kind, hovering, Theme.dark)

    implicitHeight: metrics.height
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: metrics.horizontalPadding
    rightPadding: metrics.horizontalPadding
    font: Fonts.ui(metrics.fontSize, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: control.metrics.cornerRadius }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: Motion.press
        releaseCurve: V8.motion.snap
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: control.metrics.cornerRadius
            color: control.look.fill
            border.width: control.look.border !== null && control.look.border !== undefined ? 1 : 0
            border.color: border.width > 0 ? control.look.border : "transparent"
            antialiasing: true
            Behavior on color {
                ColorAnimation {
                    duration: V8.motion.hover.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: V8.motion.hover.bezierCurve
                }
            }
        }
        FocusRing {
            radius: control.metrics.cornerRadius
            isFocused: control.focusShown
        }
    }

    contentItem: KitButtonLabel {
        text: control.text
        iconName: control.icon.name
        iconSize: control.metrics.fontSize
        font: control.font
        color: control.look.foreground
        Behavior on color {
            ColorAnimation {
                duration: V8.motion.hover.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: V8.motion.hover.bezierCurve
            }
        }
    }
}

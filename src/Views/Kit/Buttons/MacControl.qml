import QtQuick
import Plenwick.Kit

// A small, quiet desktop control: a rounded fill (`restFill`) that takes
// `hoverTint` under the pointer and `pressTint` while pressed, shrinking to
// `pressScale` and nudging its label by `nudge` points while pressed; an optional
// 1 pt inner `border`. Hover fades over 0.13 s; presses go down with Motion.press
// and back with Motion.release. The label is `text` with an optional Lucide icon
// (`icon.name`), or the caller's own contentItem.
KitButton {
    id: control

    property real cornerRadius: 6
    property color restFill: "transparent"
    property color hoverTint: Theme.hoverTint
    property color pressTint: Theme.pressTint
    property real pressScale: 0.96
    property real nudge: 0
    // A colour for a 1 pt border inside the edge, or undefined for none.
    property var border: undefined
    property color labelColor: Theme.ink2

    readonly property color tint: pressing ? pressTint : hovering ? hoverTint : "transparent"

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    font: Fonts.ui(12, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: control.cornerRadius }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: control.pressScale
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.restFill
            antialiasing: true
        }
        Rectangle {
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.tint
            antialiasing: true
            Behavior on color {
                ColorAnimation {
                    duration: control.pressing ? Motion.press.duration : KitCurves.macControlHover.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: control.pressing ? Motion.press.bezierCurve : KitCurves.macControlHover.bezierCurve
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: control.border !== undefined && control.border !== null
            radius: control.cornerRadius
            color: "transparent"
            border.width: 1
            border.color: visible ? control.border : "transparent"
            antialiasing: true
        }
        FocusRing {
            radius: control.cornerRadius
            isFocused: control.focusShown
        }
    }

    contentItem: KitButtonLabel {
        text: control.text
        iconName: control.icon.name
        iconSize: 13
        font: control.font
        color: control.labelColor
        transform: Translate { id: shift }
    }

    // The label moves by `nudge` with the press and springs back with the release.
    CurveAnimation { id: nudging; target: shift; propertyName: "x"; epsilon: Motion.epsilonPixels }
    onPressingChanged: nudging.run(pressing && !Motion.reduceMotion ? nudge : 0, pressing ? Motion.press : Motion.release)
}

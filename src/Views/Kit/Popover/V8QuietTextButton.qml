import QtQuick
import Plenwick.Kit

// A card's secondary text action: 13 pt text in `color`, V8.ink under the
// pointer, at 0.6 opacity while pressed. No fill.
KitButton {
    id: control

    property color color: V8.ink2

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    font: Fonts.ui(13, Font.Medium)

    background: FocusRing {
        radius: 4
        isFocused: control.focusShown
    }
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.hovering ? V8.ink : control.color
        opacity: control.pressing ? 0.6 : 1
        elide: Text.ElideRight
        maximumLineCount: 1
        Behavior on color {
            ColorAnimation {
                duration: V8.motion.hover.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: V8.motion.hover.bezierCurve
            }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A plain text button of the first-run screens (OBTextButton): the title in
// medium type of `size`, tertiary ink, secondary ink under the pointer, shrinking
// to 0.96 while pressed, with the pointing hand over it.
GKScaleStyle {
    id: control

    property real size: 13
    // Its ink at rest and under the pointer.
    property color restingInk: OB.ink3
    property color hoverInk: OB.ink2

    pressScale: 0.96
    font: Fonts.ui(size, Font.Medium)

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.hovering ? control.hoverInk : control.restingInk
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}

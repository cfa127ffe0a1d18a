import QtQuick
import QtQuick.Templates as T
import Plenwick.Kit

// The glass kit's text button: six kinds in three sizes with hover, press and
// disabled states.
T.AbstractButton {
    id: control

    property int kind: GK.Primary
    property int buttonSize: GK.Regular
    property bool fullWidth: false

    readonly property var metrics: GK.buttonMetrics(buttonSize)
    readonly property bool hovering: hovered
    readonly property bool brightenAll: kind === GK.Primary && hovering && enabled
    readonly property color labelColor: {
        switch (kind) {
        case GK.Primary: return GK.onPrimary
        case GK.Accent:
        case GK.Destructive: return "white"
        default: return Theme.ink
        }
    }
    readonly property color fillColor: {
        switch (kind) {
        case GK.Primary: return GK.primary
        case GK.Secondary: return hovering ? GK.hoverFill : GK.content
        case GK.Ghost: return pressed ? GK.pressFill : hovering ? GK.hoverFill : "transparent"
        case GK.Glass: return hovering ? V8.hover : V8.raised
        case GK.Accent: return hovering ? GK.brightened(Theme.accent, 0.06) : Theme.accent
        case GK.Destructive: return hovering ? GK.brightened(GK.negative, 0.06) : GK.negative
        }
        return "transparent"
    }

    hoverEnabled: true
    implicitHeight: metrics.height
    implicitWidth: fullWidth ? (parent ? parent.width : label.implicitWidth + 2 * metrics.horizontalPadding)
                             : label.implicitWidth + 2 * metrics.horizontalPadding
    font: Fonts.ui(metrics.fontSize, Font.DemiBold)
    opacity: enabled ? 1 : 0.45
    scale: pressed && !Motion.reduceMotion ? 0.96 : 1

    Behavior on scale { MotionSpring { curve: GK.press; epsilon: Motion.epsilonScale } }

    background: Item {
        KitShadow {
            visible: control.kind === GK.Primary
            radius: control.metrics.cornerRadius
            blurRadius: control.hovering ? 6 : 2
            offsetY: control.hovering ? 3 : 1
            color: Qt.rgba(0, 0, 0, control.hovering ? 0.18 : 0.10)
        }
        Rectangle {
            anchors.fill: parent
            radius: control.metrics.cornerRadius
            color: control.brightenAll ? GK.brightened(control.fillColor, 0.08) : control.fillColor
            // The glass outline belongs to the fill; the secondary border is drawn over it.
            border.width: control.kind === GK.Glass || control.kind === GK.Secondary ? 1 : 0
            border.color: control.kind === GK.Glass ? V8.line : GK.stroke
            Behavior on color { ColorAnimation { duration: GK.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: GK.hover.bezierCurve } }
        }
    }

    contentItem: Text {
        id: label
        text: control.text
        font: control.font
        color: control.brightenAll ? GK.brightened(control.labelColor, 0.08) : control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    leftPadding: metrics.horizontalPadding
    rightPadding: metrics.horizontalPadding
    topPadding: 0
    bottomPadding: 0
}

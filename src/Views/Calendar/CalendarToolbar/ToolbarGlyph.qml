import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// A toolbar icon button: a 16-pt icon in a 28-pt square whose rounded fill
// shows under the pointer; it shrinks a little while pressed.
GKScaleStyle {
    id: glyph

    property string iconName
    property string help

    pressScale: 0.9
    focusRadius: 7
    Accessible.name: help
    QQC2.ToolTip.text: help
    QQC2.ToolTip.visible: hovering && help !== ""
    QQC2.ToolTip.delay: 600

    contentItem: Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        radius: 7
        color: glyph.hovering ? V8.hover : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }

        LucideIcon {
            anchors.centerIn: parent
            name: glyph.iconName
            size: 16
            color: glyph.hovering ? V8.ink : V8.ink2
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// An inline text button in the accent colour ("Book it", "Plan a task"): its
// title never wraps or shortens, dims a little on hover and shrinks to 95 %
// while pressed.
GKScaleStyle {
    id: control
    property int weight: Font.Medium
    property string help: ""

    pressScale: 0.95
    focusRadius: 4
    QQC2.ToolTip.visible: hovering && help !== ""
    QQC2.ToolTip.text: help
    QQC2.ToolTip.delay: 700
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: Fonts.ui(12, control.weight)
        color: GK.brightened(V8.accent, -0.08 * control.hoverLevel)
    }
}

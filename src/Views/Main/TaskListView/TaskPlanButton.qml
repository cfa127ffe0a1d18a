import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The "Plan" pill of a row whose task has no time yet (TaskPlanButton): a
// quiet outlined pill that fills on hover and shrinks a little when pressed.
// It runs the action it is given, once per click.
GKScaleStyle {
    id: button

    pressScale: 0.95
    focusRadius: 6
    text: "Plan"
    QQC2.ToolTip.text: "Find it a slot on the calendar"
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.delay: 600

    contentItem: Item {
        implicitWidth: label.implicitWidth + 16
        implicitHeight: 22
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: button.hovering ? V8.hover : "transparent"
            border.width: 1
            border.color: V8.line
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: "Plan"
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Medium)
            color: button.hovering ? V8.ink : V8.ink2
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
    }
}

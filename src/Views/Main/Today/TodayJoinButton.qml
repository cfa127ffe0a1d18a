import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The dark "Join" button of a meeting about to start or under way. Its camera
// steps a point to the right under the pointer (unless motion is reduced).
GKScaleStyle {
    id: button

    // "Join on Google Meet", or "Join" for a link of another service.
    property string help: "Join"

    text: "Join"
    pressScale: 0.97
    focusRadius: 8
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.delay: 600
    QQC2.ToolTip.text: button.help

    contentItem: Rectangle {
        implicitWidth: row.implicitWidth + 12 + 14
        implicitHeight: 32
        radius: 8
        color: V8.button
        opacity: button.hovering ? 0.86 : 1
        antialiasing: true
        Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fade.bezierCurve } }

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            Item {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                LucideIcon {
                    x: button.hovering && !Motion.reduceMotion ? 1 : 0
                    name: "video"
                    size: 14
                    color: V8.onButton
                    Behavior on x { NumberAnimation { duration: 240; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.fade.bezierCurve } }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Join"
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: V8.onButton
            }
        }
    }
}

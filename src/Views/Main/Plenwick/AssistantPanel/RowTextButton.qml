import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A compact text button for a row's trailing actions (RowTextButton): the
// title 22 points high with a rounded hover fill, a slight shrink while
// pressed; its tooltip is `help`, or the title without one.
GKScaleStyle {
    id: control

    property string title
    property string help: ""

    text: title
    pressScale: 0.94
    focusRadius: 6
    QQC2.ToolTip.text: help !== "" ? help : title
    QQC2.ToolTip.visible: hovered
    QQC2.ToolTip.delay: 600

    contentItem: GKHover {
        implicitWidth: label.implicitWidth + 12
        implicitHeight: 22
        radius: 6
        fill: GK.hoverFill
        Item {
            width: label.implicitWidth + 12
            height: 22
            Text {
                id: label
                anchors.centerIn: parent
                text: control.title
                textFormat: Text.PlainText
                font: Fonts.ui(11, Font.Medium)
                color: Theme.ink2
            }
        }
    }
}

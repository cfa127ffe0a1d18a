import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A square button that opens a link in its default application
// (OpenLinkButton): the arrow-up-right icon in a 22-point square, a rounded
// hover fill, a slight shrink while pressed; `help` is its tooltip and name.
GKScaleStyle {
    id: control

    property string url
    property string help

    pressScale: 0.94
    focusRadius: 6
    Accessible.name: help
    QQC2.ToolTip.text: help
    QQC2.ToolTip.visible: hovered && help !== ""
    QQC2.ToolTip.delay: 600

    contentItem: GKHover {
        implicitWidth: 22
        implicitHeight: 22
        radius: 6
        fill: GK.hoverFill
        Item {
            width: 22
            height: 22
            LucideIcon {
                anchors.centerIn: parent
                name: "arrow-up-right"
                size: 12
                color: Theme.ink2
            }
        }
    }

    onClicked: ChatText.open(control.url)
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// The ellipsis at the end of a row that opens a menu of further actions: a
// 20-point square, `help` as its tooltip; the menu's items are its content.
KitButton {
    id: control

    property string help
    default property alias items: menu.contentData

    implicitWidth: 20
    implicitHeight: 20
    opacity: 1
    Accessible.name: help !== "" ? help : "More"
    QQC2.ToolTip.visible: hovered && help !== ""
    QQC2.ToolTip.text: help
    onClicked: menu.open()

    contentItem: Item {
        LucideIcon { anchors.centerIn: parent; name: "ellipsis"; size: 15; color: V8.ink3 }
    }

    KitMenu {
        id: menu
        y: control.height + 4
    }
}

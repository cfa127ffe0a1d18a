import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A card's more button (PlenwickMoreMenu): an ellipsis in a `size` square that
// opens a menu of the caller's items (its default content: KitMenuItem and
// KitMenuSeparator). It takes the hover square under the pointer, shrinks to
// 0.92 while pressed and reads "More".
GKScaleStyle {
    id: control

    property real size: 24
    default property alias items: menu.contentData
    readonly property alias menu: menu

    pressScale: 0.92
    focusRadius: 7
    implicitWidth: size
    implicitHeight: size
    text: "More"
    QQC2.ToolTip.visible: hovering && !menu.visible
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: "More"
    onClicked: menu.visible ? menu.close() : menu.popup(control, 0, control.height + 4)

    contentItem: Item {
        implicitWidth: control.size
        implicitHeight: control.size
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: control.hovering ? V8.hover : "transparent"
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        LucideIcon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: 14
            color: control.hovering ? V8.ink2 : V8.ink3
        }
    }

    KitMenu {
        id: menu
    }
}

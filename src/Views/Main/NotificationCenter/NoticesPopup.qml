import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The notices centre in a popover of its own, below the item it opens from,
// for a bell in a window without a shell to show the card. A click outside or
// the centre's own Escape closes it (`closed` follows). Each opening starts a
// new centre.
QQC2.Popup {
    id: popup
    objectName: "noticesPopup"

    padding: 0
    margins: 8
    width: 392
    height: loader.item ? loader.item.implicitHeight : 0
    closePolicy: QQC2.Popup.CloseOnPressOutsideParent
    modal: false
    focus: true

    background: Rectangle {
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        KitShadow {
            z: -1
            radius: 14
            blurRadius: 24
            offsetY: 12
            color: Theme.withOpacity(V8.shadow, 1.4)
        }
    }

    contentItem: Loader {
        id: loader
        active: popup.opened || popup.visible
        sourceComponent: NotificationCenterPopover {
            onDismissRequested: popup.close()
        }
    }
}

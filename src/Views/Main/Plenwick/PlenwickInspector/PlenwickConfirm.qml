import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The side column's confirmation (PlenwickConfirm): a title, a message, Cancel
// and one action in ink, over the window's dimmed content. Any way of closing it
// other than the action changes nothing.
QQC2.Dialog {
    id: dialog

    property string heading
    property string message
    property string actionText
    property string actionName: ""

    signal confirmed()

    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: heading
    contentItem: Column {
        spacing: 16
        width: 320
        Text {
            width: parent.width
            text: dialog.heading
            textFormat: Text.PlainText
            font: Fonts.ui(14, Font.DemiBold)
            color: V8.ink
        }
        Text {
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            font: Fonts.ui(12.5)
            color: V8.ink2
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            PlenwickPillStyle { kind: "ghost"; text: "Cancel"; onClicked: dialog.close() }
            PlenwickPillStyle {
                objectName: dialog.actionName
                kind: "ink"
                text: dialog.actionText
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
    background: Rectangle { radius: 12; color: V8.raised; border.width: 1; border.color: V8.line }
    header: null
    footer: null
    QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("black", 0.2) }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A connection that needs signing in again.
Item {
    id: row
    required property var need
    required property var model
    implicitHeight: content.implicitHeight + 14
    width: parent ? parent.width : 360

    Row {
        id: content
        x: 16
        y: 7
        width: row.width - 32
        spacing: 10
        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "triangle-alert"; size: 14; color: V8.danger }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 24 - (Store.isSigningIn ? 30 : reconnect.implicitWidth + 10)
            title: row.need.title
            meta: row.need.detail
        }
        PulseDots { anchors.verticalCenter: parent.verticalCenter; visible: Store.isSigningIn; active: visible; color: V8.accent }
        MenuTextAction {
            id: reconnect
            objectName: "reconnect"
            anchors.verticalCenter: parent.verticalCenter
            visible: !Store.isSigningIn
            text: "Reconnect"
            weight: Font.DemiBold
            help: row.need.help
            onClicked: row.model.reconnect(row.need.key)
        }
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A connection that needs signing in again, with its Reconnect (busy dots while
// any sign-in runs).
MenuRowChrome {
    id: row
    objectName: "reconnectRow"
    required property menuReconnect need
    required property var model
    width: parent ? parent.width : 360
    implicitHeight: body.implicitHeight + 14

    Row {
        id: body
        x: row.inset
        y: 7
        width: row.width - 2 * row.inset
        spacing: 10
        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "triangle-alert"; size: 14; color: V8.danger }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24 - (Store.isSigningIn ? busy.implicitWidth : reconnect.implicitWidth) - 10
            title: row.need.title
            meta: row.need.detail
        }
        PulseDots {
            id: busy
            objectName: "reconnectBusy"
            anchors.verticalCenter: parent.verticalCenter
            visible: Store.isSigningIn
            active: true
            color: V8.accent
            dot: 3
            period: 1.05
        }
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

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The row that connects a service: "Connect <service>" for the first one, an
// add line for another, and while the browser has the sign-in, the wait with a
// busy "Cancel" (Escape).
Item {
    id: root

    property string integration
    // A toolConnectRow: shape (ConnectRowShape), title, detail, waiting.
    property var face: ({})
    property bool signingIn: false
    property bool enabled: true
    signal connectClicked()
    signal cancelClicked()

    width: parent ? parent.width : implicitWidth
    implicitHeight: face.shape === ConnectRowShape.AddButton ? addButton.implicitHeight : row.implicitHeight

    SettingsRow {
        id: row
        objectName: "connectRow"
        visible: root.face.shape !== ConnectRowShape.AddButton
        title: root.face.title ?? ""
        detail: root.face.detail ?? ""
        leading: SettingsLogoTile { integration: root.integration; size: 30 }
        Row {
            SettingsButtonStyle {
                objectName: "connectCancel"
                visible: root.face.waiting === true
                kind: "secondary"
                text: "Cancel"
                busy: true
                onClicked: root.cancelClicked()
            }
            SettingsButtonStyle {
                objectName: "connectButton"
                visible: root.face.shape === ConnectRowShape.First && root.face.waiting !== true
                kind: "primary"
                text: "Connect"
                enabled: !root.signingIn && root.enabled
                onClicked: root.connectClicked()
            }
        }
    }

    SettingsAddLabel {
        id: addButton
        objectName: "addAnother"
        visible: root.face.shape === ConnectRowShape.AddButton
        text: root.face.title ?? ""
        enabled: !root.signingIn && root.enabled
        onClicked: root.connectClicked()
    }

    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.face.waiting === true
        onActivated: root.cancelClicked()
    }
}

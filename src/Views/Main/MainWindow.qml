import QtQuick
import Plenwick.Core
import Plenwick.Kit

// The main window's root view. Views read the central store as the singleton
// Store of Plenwick.Core.
Item {
    id: root

    // Why the stored session is not back yet (a keyring that does not answer or
    // cannot be read); the window must never sit blank without saying so.
    Text {
        objectName: "keyringNotice"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 520)
        visible: Store.keyringNotice !== undefined
        text: Store.keyringNotice ?? ""
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Fonts.ui(14)
        color: V8.ink2
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Four undo toasts as the stack lays them out, one per kind of offer, in the
// order they were made, top to bottom: a held-back cancel, a created event, the
// assistant's action, a moved meeting; only the lowest, the newest, answers
// Ctrl+Z. One message is long enough to be cut.
Rectangle {
    color: V8.canvas

    Column {
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: [
                { slot: "cancel", id: "c", message: "Deleted Team lunch", lifetime: 6, dismissable: false },
                { slot: "create", id: "r", message: "Sent invite for \u201CLunch with Sam\u201D", lifetime: 8, dismissable: true },
                { slot: "assistant", id: "a", message: "Moved your focus block to Thursday 2 PM so the design review can run long", lifetime: 8, dismissable: true },
                { slot: "edit", id: "e", message: "Moved \u201CDesign review\u201D", lifetime: 6, dismissable: true }
            ]
            UndoToast {
                required property var modelData
                anchors.horizontalCenter: parent.horizontalCenter
                slot: modelData.slot
                offerId: modelData.id
                message: modelData.message
                lifetime: modelData.lifetime
                claimsShortcut: modelData.slot === "edit"
                dismissable: modelData.dismissable
                undone: false
            }
        }
    }
}

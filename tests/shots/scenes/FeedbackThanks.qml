import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Shots

// The feedback sheet thanking the user once the server took the message.
Rectangle {
    color: V8.canvas

    FeedbackSheet {
        id: sheet
        // Asked once the scene is in its window: a popup opened before it has one stays hidden.
        Component.onCompleted: Qt.callLater(() => Store.selection.showFeedback = true)
        onOpened: {
            sheet.model.baseURL = FeedbackScene.serverUrl
            sheet.model.kind = "idea"
            sheet.model.message = "A way to see two weeks side by side would help me plan."
            sheet.model.send()
        }
    }
}

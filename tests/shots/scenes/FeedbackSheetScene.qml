import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The feedback sheet over an empty window, a bug report half written.
Rectangle {
    color: V8.canvas

    FeedbackSheet {
        id: sheet
        // Asked once the scene is in its window: a popup opened before it has one stays hidden.
        Component.onCompleted: Qt.callLater(() => Store.selection.showFeedback = true)
        onOpened: {
            sheet.model.kind = "bug"
            sheet.model.message = "Dragging a task onto Friday drops it on Thursday.\nIt happens in the week view only."
        }
    }
}

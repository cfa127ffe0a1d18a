import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The feedback sheet over an empty window, a bug report half written.
Rectangle {
    color: V8.canvas

    FeedbackSheet {
        id: sheet
        Component.onCompleted: Store.showFeedback = true
        onOpened: {
            sheet.model.kind = "bug"
            sheet.model.message = "Dragging a task onto Friday drops it on Thursday.\nIt happens in the week view only."
        }
    }
}

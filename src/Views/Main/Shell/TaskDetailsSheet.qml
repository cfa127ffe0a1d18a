import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The details of the task the store asks to show (a revealed task), as a
// sheet over the window; closing it, or the task going away, clears the
// request.
QQC2.Popup {
    id: taskSheet
    objectName: "taskDetailsSheet"
    readonly property var taskID: Store.selection.taskDetailsToShow
    readonly property bool shows: visible
    visible: taskID !== undefined && sheetCard.item !== null && sheetCard.item.found
    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 1
    closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutside
    onClosed: if (Store.selection.taskDetailsToShow !== undefined) Store.selection.taskDetailsToShow = undefined

    QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("#000000", Theme.dark ? 0.45 : 0.22) }
    background: Rectangle {
        radius: 12
        color: Theme.canvas
        border.width: 1
        border.color: Theme.hairline
        antialiasing: true
    }
    // Named by its file, so its types compile only once a task is asked
    // for, not with the window. The card is made at once and complete
    // before it is given the task: a card whose layouts resize while it is
    // being built (as an asynchronous one in a popup is) can crash them.
    contentItem: Loader {
        id: sheetCard
        readonly property bool wanted: taskSheet.taskID !== undefined
        function make() {
            if (wanted && source == "")
                setSource(Qt.resolvedUrl("../../Calendar/CalendarView/Cards/TaskDetailCard.qml"), { taskID: "", asSheet: true })
        }
        focus: true
        onWantedChanged: make()
        Component.onCompleted: make()
        onLoaded: {
            item.focus = true
            item.dismiss.connect(taskSheet.close)
            item.taskID = Qt.binding(() => taskSheet.taskID ?? "")
        }
    }
}

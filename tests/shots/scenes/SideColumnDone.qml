import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The side column on Handled quietly: the head with Back, Clear and the day's
// count, the actions the assistant carried out with Undo, the batch of moves,
// and the items it filed away with Show.
Rectangle {
    color: V8.canvas
    ShellState { id: sceneShell; panelTab: ShellState.Done; panelOpen: true }
    PlenwickInspector {
        anchors.fill: parent
        shell: sceneShell
    }
}

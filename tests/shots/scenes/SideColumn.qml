import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's side column on the fixture's day: the header with the live
// pill, the tabs with their counts, the section label, the proposals first,
// the three Slack items as one closed stack with its peek and plate, the
// invitation and the Linear item, and the composer under them.
Rectangle {
    color: V8.canvas
    ShellState { id: sceneShell; panelTab: ShellState.NeedsYou; panelOpen: true }
    PlenwickInspector {
        anchors.fill: parent
        shell: sceneShell
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Ties `target`'s frame to the main window's morph space under "palette.morph."
// and `morphId` ("card", "field"): the palette and the find-time card record
// where their card and field stand, so the one that replaces the other grows
// out of the same frame. It draws nothing and changes no layout; outside a
// main window's shell nothing is recorded.
Item {
    id: morph

    property string morphId
    property Item target: parent
    // The shell state the frames belong to; only a window's own shell records.
    readonly property ShellState space: ShellLink.shell

    visible: false
    width: 0
    height: 0

    function record() {
        if (!target || !target.Window.window || morphId === "") return
        const frame = target.mapToItem(null, 0, 0, target.width, target.height)
        MorphSpace.record(space, morphId, frame)
    }
    readonly property var watched: target ? [target.x, target.y, target.width, target.height] : []
    onWatchedChanged: record()
    Component.onCompleted: record()
}

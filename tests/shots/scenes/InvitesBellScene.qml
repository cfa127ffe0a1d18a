import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The open rail's brand row with the notifications bell: its badge counts the
// three invitations and the unread notices (the fixture's five and two more);
// beside it the bell while the notices centre is open.
Rectangle {
    id: scene
    color: V8.canvas
    // The rail's bell and the open one answer to shells of their own.
    ShellLink.provide: railShell
    ShellState { id: railShell }

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", true)
        EventSamples.dress()
    }
    Component.onDestruction: EventSamples.restore()

    IconRail {
        id: rail
        open: true
        height: parent.height
    }
    // Its shell has the centre open, which no layout here draws.
    Row {
        x: rail.width + 40
        y: 60
        spacing: 28
        ShellLink.provide: openShell
        ShellState { id: openShell }
        InvitesBell { showing: true }
    }
}

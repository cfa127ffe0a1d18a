import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views
import Plenwick.Shots

// The New tray over a page: the scrim and the docked card at the foot, as a New
// event request on the tasks page opens it, with a typed line.
Rectangle {
    color: V8.canvas
    ShellLink.provide: sceneShell

    ShellState { id: sceneShell }

    Component.onCompleted: {
        QuickCreateShots.meetMaya()
        sceneShell.page = ShellState.Tasks
        NewIntent.pendingText = "Coffee with Maya tomorrow 3pm"
        sceneShell.openNew("event")
    }
    Component.onDestruction: {
        sceneShell.dockTray = ShellState.NoTray
        QuickCreateShots.release()
    }

    // Past the card's pauses before it asks for the guest's times and free times.
    Timer { interval: 300; running: true; onTriggered: QuickCreateShots.advance(400) }

    Loader {
        anchors.fill: parent
        active: sceneShell.dockTray === ShellState.New
        sourceComponent: NewTray {}
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The New tray at the foot of the main column: a scrim over the page and the
// docked quick-create card, made afresh for each session. Shown while the dock
// tray is New; it docks a prompt when shown and clears it when it goes.
Item {
    id: tray
    objectName: "newTray"

    NewTrayModel {
        id: trayModel
        store: Store
        shell: tray.ShellLink.shell
    }
    Component.onCompleted: trayModel.dock()
    Component.onDestruction: trayModel.undock()

    // The scrim: a click on it closes the tray.
    Rectangle {
        anchors.fill: parent
        color: V8.ink
        opacity: 0.08
        MouseArea {
            anchors.fill: parent
            onClicked: trayModel.close()
        }
    }

    Repeater {
        model: trayModel.showsCard ? [trayModel.session] : []
        delegate: QuickCreateCard {
            docked: true
            anchors.horizontalCenter: tray.horizontalCenter
            anchors.bottom: tray.bottom
            anchors.bottomMargin: 24
            onCloseRequested: trayModel.close()
        }
    }
}

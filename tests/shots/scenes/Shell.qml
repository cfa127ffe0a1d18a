import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The main window as the program shows it, on the fixture, with the rail
// collapsed. No page view exists yet, so the main column is the bare canvas.
Item {
    Component.onCompleted: UserDefaults.setValue("v8.railOpen", false)

    MainWindow {
        anchors.fill: parent
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}

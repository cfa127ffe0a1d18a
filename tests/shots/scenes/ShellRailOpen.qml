import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The main window on the fixture with the rail open, showing the calendars list.
Item {
    Component.onCompleted: UserDefaults.setValue("v8.railOpen", true)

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

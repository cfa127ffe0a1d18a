import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A small icon of the calendars list: the named Lucide icon at 12 points, with
// a 20-point square to click around it that takes no room in the layout.
Item {
    id: root

    required property string name
    property color color: Theme.ink3

    implicitWidth: 12
    implicitHeight: 12

    LucideIcon {
        anchors.centerIn: parent
        name: root.name
        size: 12
        color: root.color
    }
}

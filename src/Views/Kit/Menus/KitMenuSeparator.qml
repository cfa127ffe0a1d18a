import QtQuick
import QtQuick.Templates as T
import Plenwick.Kit

// A thin line between groups of a KitMenu's rows; a hidden one takes no room.
T.MenuSeparator {
    id: control

    implicitWidth: 0
    implicitHeight: visible ? 9 : 0
    height: implicitHeight
    padding: 0

    contentItem: Item {
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: 6
            width: parent.width - 12
            height: 1
            color: V8.line
        }
    }
}

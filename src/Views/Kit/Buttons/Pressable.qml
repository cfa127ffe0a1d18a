import QtQuick
import Plenwick.Kit

// Shrinks its content to `pressScale` while the mouse is held down on it (also
// after the pointer leaves it) and springs back on release. Buttons and other
// handlers inside keep receiving their clicks. With reduce motion the content
// keeps its size. The content sizes this item unless it fills it.
Item {
    id: root

    property real pressScale: 0.97
    readonly property bool pressed: watcher.active
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    PressScale {
        target: root
        pressed: root.pressed
        pressedScale: root.pressScale
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    // Above the content, so it sees each press first; its grab is passive, so the
    // press goes on to the content underneath.
    Item {
        anchors.fill: parent
        z: 1
        PointHandler {
            id: watcher
            acceptedButtons: Qt.LeftButton
        }
    }
}

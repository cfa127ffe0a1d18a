import QtQuick
import Plenwick.Kit

// An undo toast's capsule, behind its content: filled with the button surface,
// with its shadow and a second, darker one 6 points below (radius 14).
Item {
    anchors.fill: parent

    KitShadow { radius: height / 2; blurRadius: 14; offsetY: 6; color: V8.shadow }
    KitShadow { radius: height / 2; blurRadius: 14; offsetY: 6; color: Qt.rgba(0, 0, 0, 0.16) }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: V8.button
        antialiasing: true
    }
}

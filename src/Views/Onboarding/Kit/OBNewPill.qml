import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A small pill that marks something new (OBNewPill): 11-point medium accent
// text on a radius-5 gold wash.
Rectangle {
    id: root

    property string text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: 5
    color: OB.goldWash
    antialiasing: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font: Fonts.ui(11, Font.Medium)
        color: OB.accent
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A prompt and a link on one line (AuthTextLink): "New to Plenwick?" then
// "Create an account".
Row {
    id: root

    property string prompt
    property string action
    property var perform: null

    spacing: 5

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.prompt
        font: Fonts.ui(12.5)
        color: OB.ink3
    }
    AuthLink {
        anchors.verticalCenter: parent.verticalCenter
        text: root.action
        size: 12.5
        weight: Font.Medium
        color: OB.ink
        perform: root.perform
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// "Connected" beside a card (OBConnectedLabel): a check in the connected colour
// and the text in 12-point connected ink, read as one element.
Row {
    id: root

    property string text

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "circle-check"; size: 14; color: OB.connected }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: Fonts.ui(12)
        color: OB.connectedInk
        Accessible.ignored: true
    }
}

import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The proposal's secondary button.
GKScaleStyle {
    id: quiet
    property string title
    property var perform: null
    pressScale: 0.95
    focusPolicy: Qt.NoFocus
    Accessible.name: title
    onClicked: if (perform) perform()
    contentItem: Rectangle {
        implicitWidth: quietLabel.implicitWidth + 20
        implicitHeight: quietLabel.implicitHeight + 10
        radius: 7
        color: OB.keyFill
        antialiasing: true
        Text {
            id: quietLabel
            anchors.centerIn: parent
            text: quiet.title
            font: Fonts.ui(11.5, Font.Medium)
            color: OB.ink2
        }
    }
}

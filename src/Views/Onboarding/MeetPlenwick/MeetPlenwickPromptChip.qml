import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One suggestion under the composer; pressing it asks its text.
GKScaleStyle {
    id: chip
    objectName: "promptChip:" + text
    property var perform: null
    pressScale: 0.95
    focusPolicy: Qt.NoFocus
    focusRadius: height / 2
    onClicked: if (perform) perform()
    contentItem: Rectangle {
        implicitWidth: chipText.implicitWidth + 20
        implicitHeight: chipText.implicitHeight + 10
        radius: height / 2
        color: OB.ghost
        border.width: 1
        border.color: chip.hovering ? OB.edge : OB.hairline
        antialiasing: true
        Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Text {
            id: chipText
            anchors.centerIn: parent
            text: chip.text
            font: Fonts.ui(11.5)
            color: chip.hovering ? OB.ink : OB.ink2
            wrapMode: Text.NoWrap
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Key caps for a shortcut (PaletteKeys): one cap per key of `shortcut` ("⌘E"
// reads Ctrl, E here), 3 points apart.
Row {
    id: keys

    property string shortcut

    spacing: 3
    Repeater {
        model: FindTimeText.keyCaps(keys.shortcut)
        delegate: Rectangle {
            id: keyCap
            required property string modelData
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            implicitWidth: capText.implicitWidth + 12
            implicitHeight: capText.implicitHeight + 4
            width: implicitWidth
            height: implicitHeight
            radius: 5
            color: PaletteTokens.keyFill
            border.width: 1
            border.color: PaletteTokens.keyEdge
            antialiasing: true
            Text {
                id: capText
                anchors.centerIn: parent
                text: keyCap.modelData
                textFormat: Text.PlainText
                font: Fonts.ui(10.5)
                color: V8.ink2
            }
        }
    }
}

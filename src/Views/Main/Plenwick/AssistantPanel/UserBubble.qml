import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The user's message in the chat (UserBubble): the text on a soft rounded
// bubble against the trailing edge, never nearer than 48 points to the leading
// edge; the text can be selected and copied and wraps inside the bubble.
Item {
    id: root

    property string text

    implicitHeight: bubble.height
    implicitWidth: bubble.width + 48

    Rectangle {
        id: bubble
        objectName: "userBubble"
        anchors.right: parent.right
        width: Math.min(body.implicitWidth, root.width - 48 - 26) + 26
        height: body.height + 18
        radius: 13
        color: V8.lineSoft
        antialiasing: true

        TextEdit {
            id: body
            objectName: "userBubbleText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: 13
            y: 9
            width: Math.min(implicitWidth, root.width - 48 - 26)
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: root.text
            font: Fonts.ui(14)
            color: V8.ink
            selectionColor: Theme.withOpacity(V8.accent, 0.3)
            selectedTextColor: V8.ink
            wrapMode: TextEdit.Wrap
        }
    }
}

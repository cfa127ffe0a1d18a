import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A note the program posted in the conversation on the user's behalf
// (PlenwickAutoNoteRow): a quiet centred line behind a small green check that
// draws itself in when the row first comes on screen. The note can be selected
// and copied; a long one wraps beside the check.
Item {
    id: root

    property string text
    // How much of the check is drawn; it only ever grows.
    property real drawn: 0

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    CurveAnimation { id: draw; target: root; propertyName: "drawn" }
    Component.onCompleted: draw.run(1, PK.easeOut(0.35), 80)

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width - 24)
        spacing: 6
        CheckShape {
            objectName: "autoNoteCheck"
            width: 11
            height: 11
            // The check's bottom 1.5 below the first line's baseline.
            y: note.y + note.baselineOffset + 1.5 - height
            trim: root.drawn
            color: GK.positive
            lineWidth: 1.6
        }
        TextEdit {
            id: note
            objectName: "autoNoteText"
            width: Math.min(implicitWidth, root.width - 24 - 17)
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: root.text
            font: Fonts.ui(11.5)
            color: Theme.ink3
            selectionColor: Theme.withOpacity(V8.accent, 0.3)
            selectedTextColor: Theme.ink
            wrapMode: TextEdit.Wrap
        }
    }
}

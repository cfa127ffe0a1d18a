import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A titled section of the panel: the title in capitals over its rows.
Column {
    id: section
    required property string title
    default property alias rows: body.data
    width: parent ? parent.width : 360

    Text {
        topPadding: 8
        bottomPadding: 4
        leftPadding: 16
        text: section.title.toUpperCase()
        font: { const f = Fonts.ui(11, Font.Medium); f.letterSpacing = 0.3; return f }
        color: V8.ink3
        Accessible.role: Accessible.Heading
    }
    Column {
        id: body
        width: section.width
    }
}

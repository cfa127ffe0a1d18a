import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A titled section of the panel: the title in capitals over its rows.
Column {
    id: section
    required property string title
    default property alias rows: body.data

    Text {
        width: section.width
        topPadding: 8
        bottomPadding: 4
        leftPadding: 16
        rightPadding: 16
        textFormat: Text.PlainText
        text: section.title.toUpperCase()
        font: { const f = Fonts.ui(11, Font.Medium); f.letterSpacing = 0.3; return f }
        color: V8.ink3
        Accessible.role: Accessible.Heading
        Accessible.name: section.title
    }
    Column {
        id: body
        width: section.width
    }
}

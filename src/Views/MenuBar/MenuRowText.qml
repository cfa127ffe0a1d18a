import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A row's title over its meta line; no second line when the meta is empty.
Column {
    id: text
    required property string title
    property string meta: ""
    property string fullTitle: ""
    property color metaTint: V8.ink3
    property bool done: false
    spacing: 2

    Text {
        width: text.width
        textFormat: Text.PlainText
        text: text.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font: { const f = Fonts.ui(13, Font.Medium); f.strikeout = text.done; return f }
        color: text.done ? V8.ink3 : V8.ink
        Accessible.description: text.fullTitle || text.title
    }
    Text {
        width: text.width
        visible: text.meta.length > 0
        textFormat: Text.PlainText
        text: text.meta
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Fonts.ui(12)
        color: text.metaTint
    }
}

import QtQuick
import QtQuick.Controls as QQC2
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
        objectName: "rowTitle"
        width: text.width
        textFormat: Text.PlainText
        text: text.title
        elide: Text.ElideRight
        maximumLineCount: 1
        font: { const f = Fonts.ui(13, Font.Medium); f.strikeout = text.done; return f }
        color: text.done ? V8.ink3 : V8.ink
        HoverHandler { id: titleHover }
        QQC2.ToolTip.visible: titleHover.hovered
        QQC2.ToolTip.text: text.fullTitle || text.title
        QQC2.ToolTip.delay: 700
    }
    Text {
        objectName: "rowMeta"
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

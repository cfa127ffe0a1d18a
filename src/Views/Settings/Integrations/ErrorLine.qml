import QtQuick
import Plenwick.Kit

// A red, selectable line for an error text; nothing while `text` is undefined
// (an empty text still takes its line).
TextEdit {
    id: root

    property var message: undefined

    visible: message !== undefined && message !== null
    width: parent ? parent.width : implicitWidth
    text: visible ? message : ""
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    font: Fonts.ui(12)
    color: V8.danger
    selectionColor: V8.accentSoft
    selectedTextColor: V8.ink
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A borderless text field over its placeholder, one line or growing between line counts.
Item {
    id: field
    property string text
    property string placeholder
    property bool singleLine: false
    property int minLines: 1
    property int maxLines: 1
    signal edited(string text)
    readonly property real lineHeight: Fonts.pixelSize(Fonts.ui(13)) * 1.3
    implicitHeight: singleLine ? lineHeight
                               : Math.max(minLines * lineHeight, Math.min(maxLines * lineHeight, edit.contentHeight))
    height: implicitHeight
    // Past its lines (or its width, on one line) the text scrolls, keeping the caret in view.
    Flickable {
        id: scroll
        objectName: field.objectName + "Scroll"
        anchors.fill: parent
        contentWidth: field.singleLine ? Math.max(width, edit.contentWidth + 2) : width
        contentHeight: Math.max(height, edit.contentHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: field.singleLine ? Flickable.HorizontalFlick : Flickable.VerticalFlick
        interactive: field.singleLine ? contentWidth > width + 0.5 : contentHeight > height + 0.5
    TextEdit {
        id: edit
        width: field.singleLine ? Math.max(scroll.width, contentWidth + 2) : scroll.width
        onCursorRectangleChanged: {
            if (field.singleLine)
                scroll.contentX = Composer.caretScroll(scroll.contentX, scroll.width, cursorRectangle.x,
                                                       cursorRectangle.width + 2, scroll.contentWidth)
            else
                scroll.contentY = Composer.caretScroll(scroll.contentY, scroll.height, cursorRectangle.y,
                                                       cursorRectangle.height, scroll.contentHeight)
        }
        text: field.text
        textFormat: TextEdit.PlainText
        wrapMode: field.singleLine ? TextEdit.NoWrap : TextEdit.Wrap
        font: Fonts.ui(13)
        color: Theme.ink
        selectionColor: Theme.accentSoft
        selectedTextColor: Theme.ink
        selectByMouse: true
        onTextChanged: if (text !== field.text) field.edited(text)
        Keys.onReturnPressed: (event) => { event.accepted = field.singleLine }
    }
    }
    Text {
        visible: edit.text === "" && !edit.preeditText
        text: field.placeholder
        textFormat: Text.PlainText
        font: edit.font
        color: Theme.ink3
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A short styled text that holds links (a paragraph, item or quote of a note):
// links in the link colour, underlined only while the pointer is over them, with
// the pointing hand; a click opens a link through the program's link opener,
// which opens web pages only. The text can be selected.
TextEdit {
    id: root

    // The block's inline markdown.
    property string markdown
    property real size: 12.5
    property int weight: Font.Normal
    property real lineSpacing: 0

    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.RichText
    font: Fonts.ui(size, weight)
    text: "<div style=\"line-height:" + Math.round(100 * (size + lineSpacing) / size) + "%\">"
          + Cards.inlineHtml(markdown, Theme.accentText, Theme.fieldBG,
                             Fonts.ui(size - 1, Font.Normal, Fonts.Monospaced).family, size - 1, hoveredLink)
          + "</div>"
    onLinkActivated: (link) => Cards.openLink(link)

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}

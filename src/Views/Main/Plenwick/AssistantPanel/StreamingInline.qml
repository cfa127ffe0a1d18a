import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The block of a reply that is still arriving (StreamingInline): new
// characters fade in from transparent to their colour over `fade` seconds and a
// pulsing block cursor follows the end; the settled lines of a long paragraph
// stand above it as pieces of their own, so a delta lays out only the end. Frames come from the kit clock, at most
// 30 a second, and stop while the window is inactive or motion is reduced,
// when the text stands still and the cursor stays half lit.
Item {
    id: root

    // The markdown model whose live block this draws.
    property PlenwickMarkdownModel source: null
    property font font: Fonts.ui(14)
    property real fade: 0.2
    readonly property alias state: fading

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    FrameTicker {
        id: ticker
        running: !Motion.reduceMotion
    }
    StreamingInlineState {
        id: fading
        source: root.source
        fade: root.fade
        time: ticker.time
        reduceMotion: Motion.reduceMotion
    }

    Column {
        id: column
        width: root.width

        // The settled lines of a long paragraph, laid out once each; each ends
        // with the spacing its lines are drawn with, so they need no gap between them.
        Repeater {
            model: root.source ? root.source.livePieces : null
            delegate: TextEdit {
                id: piece
                required property string html
                objectName: "streamingPiece"
                width: column.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.RichText
                text: ChatText.block(html, fading.lineSpacing)
                font: root.font
                color: Theme.ink
                wrapMode: TextEdit.Wrap
                selectionColor: Theme.withOpacity(V8.accent, 0.3)
                onLinkActivated: link => ChatText.open(link)
                HoverHandler { cursorShape: piece.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
            }
        }

        TextEdit {
            id: label
            objectName: "streamingText"
            width: column.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.RichText
            text: fading.composed
            font: root.font
            color: Theme.ink
            wrapMode: TextEdit.Wrap
            selectionColor: Theme.withOpacity(V8.accent, 0.3)
            onLinkActivated: link => ChatText.open(link)
            HoverHandler { cursorShape: label.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The block of a reply that is still arriving (StreamingInline): new
// characters fade in from transparent to their colour over `fade` seconds and a
// pulsing block cursor follows the end. Frames come from the kit clock, at most
// 30 a second, and stop while the window is inactive or motion is reduced,
// when the text stands still and the cursor stays half lit.
Item {
    id: root

    // The markdown model whose live block this draws.
    property PlenwickMarkdownModel source: null
    property font font: Fonts.ui(14)
    property real fade: 0.2
    readonly property alias state: fading

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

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

    TextEdit {
        id: label
        objectName: "streamingText"
        width: root.width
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

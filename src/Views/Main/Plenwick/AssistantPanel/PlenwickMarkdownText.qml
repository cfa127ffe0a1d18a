import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One piece of the assistant's text drawn as its markdown blocks
// (PlenwickMarkdownText): a short first paragraph as the lead at 15 points,
// paragraphs and headings at 14, code on a well that scrolls sideways, list
// items as numbered rows with their lead phrase, and day agenda cards. While
// `streaming`, the last block is live and fades in as it grows; the rest stay
// as they are. Text can be selected; a link opens only when it is a web page
// or a plain mail link. `color` at the default ink uses the view's own palette.
// Inside a scrolling `viewport`, settled blocks well out of its view are not drawn.
Column {
    id: root

    property string text
    // The Flickable the text scrolls in, if any.
    property Item viewport: null
    // The store whose running reply this draws, as it grows, in place of `text`.
    property QtObject stream: null
    property bool streaming: false
    property color color: Theme.ink
    readonly property alias model: blocks
    readonly property alias culling: culling

    spacing: 10

    ViewportCulling {
        id: culling
        viewport: root.viewport
        blocks: root
    }

    PlenwickMarkdownModel {
        id: blocks
        text: root.text
        stream: root.stream
        streaming: root.streaming
        color: root.color
        ownPalette: Qt.colorEqual(root.color, Theme.ink)
    }

    component Rich: TextEdit {
        id: rich
        property string html
        property real spacingBetweenLines: 5
        property bool heading: false
        // Read as its words, without the markup it is drawn from.
        Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
        Accessible.name: getText(0, length)
        width: parent ? parent.width : implicitWidth
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        text: ChatText.block(html, spacingBetweenLines)
        color: root.color
        wrapMode: TextEdit.Wrap
        selectionColor: Theme.withOpacity(V8.accent, 0.3)
        onLinkActivated: link => ChatText.open(link)
        HoverHandler { cursorShape: rich.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
    }

    // A paragraph or heading: rich text when settled, the fading text when live.
    component Inline: Loader {
        id: inline
        property string html
        property bool live: false
        property bool heading: false
        property font textFont
        width: parent ? parent.width : 0
        sourceComponent: live ? liveText : settledText
        Component {
            id: settledText
            Rich { html: inline.html; font: inline.textFont; heading: inline.heading }
        }
        Component {
            id: liveText
            StreamingInline { source: inline.live ? blocks : null; font: inline.textFont }
        }
    }

    Repeater {
        model: blocks
        delegate: Loader {
            id: block
            required property int index
            required property int kind
            required property bool isLead
            required property bool live
            required property string html
            required property string code
            required property var day
            required property var items
            width: root.width
            sourceComponent: kind === ChatBlockKind.Code ? codeBlock
                           : kind === ChatBlockKind.List ? listBlock
                           : kind === ChatBlockKind.Agenda ? agendaBlock
                           : kind === ChatBlockKind.Heading ? headingBlock
                           : paragraphBlock

            Component {
                id: paragraphBlock
                Inline {
                    objectName: block.isLead ? "markdownLead" : "markdownParagraph"
                    html: block.html
                    live: block.live
                    textFont: Fonts.ui(block.isLead ? 15 : 14)
                }
            }
            Component {
                id: headingBlock
                Item {
                    implicitHeight: heading.height + 4
                    Inline {
                        id: heading
                        objectName: "markdownHeading"
                        y: 4
                        heading: true
                        html: block.html
                            live: block.live
                        textFont: Fonts.ui(14, Font.Bold)
                    }
                }
            }
            Component {
                id: codeBlock
                Rectangle {
                    objectName: "markdownCode"
                    implicitHeight: codeText.implicitHeight + 16
                    radius: 9
                    color: PK.well
                    antialiasing: true
                    Flickable {
                        anchors.fill: parent
                        contentWidth: codeText.implicitWidth + 20
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        interactive: contentWidth > width
                        TextEdit {
                            id: codeText
                            x: 10
                            y: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            text: block.code
                            font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                            color: blocks.ownPalette ? Theme.ink2 : root.color
                            wrapMode: TextEdit.NoWrap
                            selectionColor: Theme.withOpacity(V8.accent, 0.3)
                        }
                    }
                }
            }
            Component {
                id: agendaBlock
                PlenwickAgendaCard {
                    id: card
                    day: block.day
                    opacity: 0
                    transform: Translate { id: lift; y: 4 }
                    Component.onCompleted: { fadeIn.run(1, Motion.reduceMotion ? Motion.fade : V8.motion.glide); rise.run(0, V8.motion.glide) }
                    CurveAnimation { id: fadeIn; target: card; propertyName: "opacity" }
                    CurveAnimation { id: rise; target: lift; propertyName: "y"; epsilon: Motion.epsilonPixels }
                }
            }
            Component {
                id: listBlock
                Column {
                    objectName: "markdownList"
                    Repeater {
                        model: block.items
                        delegate: Item {
                            id: row
                            required property int index
                            required property string number
                            required property bool hasLead
                            required property bool hasBody
                            required property int live
                            required property string leadHtml
                            required property string bodyHtml
                            width: root.width
                            implicitHeight: texts.height + 20

                            FontMetrics { id: textMetrics; font: Fonts.ui(14) }
                            Text {
                                id: numberText
                                objectName: "listNumber"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                x: 0
                                // On the first line of the lead or the body.
                                y: 10 + textMetrics.ascent - baselineOffset
                                width: Math.max(8, implicitWidth)
                                text: row.number
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                                color: V8.ink3
                            }
                            Column {
                                id: texts
                                x: numberText.width + 10
                                y: 10
                                width: row.width - x
                                spacing: 2
                                Inline {
                                    id: leadPart
                                    objectName: "listLead"
                                    visible: row.hasLead
                                    html: row.leadHtml
                                    live: row.live === ChatListLive.Lead
                                    textFont: Fonts.ui(14, Font.Medium)
                                }
                                Inline {
                                    id: bodyPart
                                    objectName: "listBody"
                                    visible: row.hasBody
                                    html: row.bodyHtml
                                    live: row.live === ChatListLive.Body
                                    textFont: Fonts.ui(14)
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: V8.lineSoft
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A short markdown text (a task's notes) as a column of blocks: headings,
// paragraphs, bulleted and numbered items, quotes, code, images and rules.
// Text holding a link is drawn by LinkText; images by MarkdownImage, which is
// handed the Linear connection the notes came from. The text can be selected.
Column {
    id: root

    property string text
    property var linearConnectionID

    spacing: 8

    readonly property string monoFamily: Fonts.ui(11.5, Font.Normal, Fonts.Monospaced).family

    // A run of inline markdown, linked or plain.
    component Styled: Item {
        id: styled
        property string markdown
        property real size: 12.5
        property int weight: Font.Normal
        property color color: Theme.textPrimary
        property real lineSpacing: 2
        readonly property bool linked: Cards.hasLink(markdown)
        implicitHeight: linked ? linkText.implicitHeight : plain.implicitHeight
        implicitWidth: linked ? linkText.implicitWidth : plain.implicitWidth
        LinkText {
            id: linkText
            visible: styled.linked
            width: styled.width
            markdown: styled.linked ? styled.markdown : ""
            size: styled.size
            weight: styled.weight
            color: styled.color
            lineSpacing: styled.lineSpacing
        }
        TextEdit {
            id: plain
            visible: !styled.linked
            width: styled.width
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.RichText
            font: Fonts.ui(styled.size, styled.weight)
            color: styled.color
            text: styled.linked ? "" : "<div style=\"line-height:" + Math.round(100 * (styled.size + styled.lineSpacing) / styled.size) + "%\">"
                  + Cards.inlineHtml(styled.markdown, Theme.accentText, Theme.fieldBG, root.monoFamily, 11.5, "") + "</div>"
        }
    }

    Repeater {
        model: Cards.markdownBlocks(root.text)

        Loader {
            id: block
            required property markdownBlockFace modelData
            required property int index
            width: root.width
            sourceComponent: {
                switch (modelData.kind) {
                case MarkdownKind.Heading: return heading
                case MarkdownKind.Bullet: case MarkdownKind.Numbered: return item
                case MarkdownKind.Quote: return quote
                case MarkdownKind.Code: return code
                case MarkdownKind.Image: return image
                case MarkdownKind.Rule: return rule
                default: return paragraph
                }
            }

            Component {
                id: paragraph
                Styled { width: block.width; markdown: block.modelData.text }
            }
            Component {
                id: heading
                Item {
                    width: block.width
                    implicitHeight: headingText.implicitHeight + 4
                    Styled {
                        id: headingText
                        y: 4
                        width: parent.width
                        markdown: block.modelData.text
                        size: block.modelData.level <= 1 ? 14 : block.modelData.level === 2 ? 13 : 12.5
                        weight: Font.DemiBold
                        lineSpacing: 0
                    }
                }
            }
            Component {
                id: item
                Row {
                    width: block.width
                    leftPadding: block.modelData.indent * 14
                    spacing: block.modelData.kind === MarkdownKind.Numbered ? 6 : 7
                    Text {
                        id: marker
                        text: block.modelData.kind === MarkdownKind.Numbered ? block.modelData.number + "." : "•"
                        font: Fonts.ui(12.5, Font.Normal)
                        color: Theme.textTertiary
                    }
                    Styled {
                        width: parent.width - parent.leftPadding - marker.width - parent.spacing
                        markdown: block.modelData.text
                    }
                }
            }
            Component {
                id: quote
                Item {
                    width: block.width
                    implicitHeight: quoteText.implicitHeight
                    Rectangle {
                        width: 2
                        height: parent.height
                        color: Theme.hairline
                    }
                    Styled {
                        id: quoteText
                        x: 10
                        width: parent.width - 10
                        markdown: block.modelData.text
                        color: Theme.textSecondary
                    }
                }
            }
            Component {
                id: code
                Rectangle {
                    width: block.width
                    implicitHeight: codeText.implicitHeight + 20
                    radius: 6
                    color: Theme.fieldBG
                    Flickable {
                        anchors.fill: parent
                        contentWidth: codeText.implicitWidth + 20
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        TextEdit {
                            id: codeText
                            x: 10
                            y: 10
                            readOnly: true
                            selectByMouse: true
                            activeFocusOnPress: false
                            textFormat: TextEdit.PlainText
                            text: block.modelData.text
                            font: Fonts.ui(11.5, Font.Normal, Fonts.Monospaced)
                            color: Theme.textPrimary
                        }
                    }
                }
            }
            Component {
                id: image
                MarkdownImage {
                    width: block.width
                    url: block.modelData.url
                    alt: block.modelData.alt
                    linearConnectionID: root.linearConnectionID
                }
            }
            Component {
                id: rule
                Item {
                    width: block.width
                    implicitHeight: 5
                    Rectangle {
                        y: 2
                        width: parent.width
                        height: 1
                        color: Theme.divider
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The card of the Slack message a task was saved from (SlackMessageDetail):
// who wrote it, in which channel and workspace and when, the whole message,
// and the way back to it in Slack. The link opens only as a web page.
Column {
    id: card

    required property var task
    readonly property var detail: slack.card
    readonly property bool hasLink: detail.link !== undefined

    width: 360
    spacing: 0

    SlackMessageModel {
        id: slack
        store: Store
        task: card.task
    }

    // Header.
    Item {
        width: card.width
        height: header.implicitHeight + 14 + 12
        Row {
            id: header
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 9
            BrandMark {
                integration: Integrations.byId("slack", Theme.dark)
                size: 24
            }
            Column {
                width: parent.width - 24 - parent.spacing
                spacing: 2
                Text {
                    objectName: "slackAuthor"
                    width: parent.width
                    text: card.detail.author
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.DemiBold)
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "slackContext"
                    width: parent.width
                    visible: text !== ""
                    text: card.detail.context
                    textFormat: Text.PlainText
                    font: Theme.F.meta
                    color: Theme.textTertiary
                    elide: Text.ElideRight
                }
            }
        }
    }
    Rectangle { width: card.width; height: 1; color: Theme.divider }

    // The message, scrolling past 260 points.
    Flickable {
        id: message
        width: card.width
        height: Math.min(260, body.implicitHeight + 28)
        contentHeight: body.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: message.contentHeight > message.height ? QQC2.ScrollBar.AsNeeded : QQC2.ScrollBar.AlwaysOff }
        TextEdit {
            id: body
            objectName: "slackMessage"
            x: 14
            y: 14
            width: card.width - 28
            text: card.detail.message
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Theme.F.row
            color: Theme.textPrimary
            selectionColor: Theme.accentSoft
        }
    }
    Rectangle { width: card.width; height: 1; color: Theme.divider }

    // Footer.
    Item {
        width: card.width
        height: foot.implicitHeight + 22
        Row {
            id: foot
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PLButtonStyle {
                objectName: "openInSlack"
                visible: card.hasLink
                text: "Open in Slack"
                variant: PLButton.Accent
                size: PLButton.Md
                onClicked: TaskListKit.openLink(card.detail.link)
            }
            PLButtonStyle {
                objectName: "copySlackLink"
                visible: card.hasLink
                text: "Copy link"
                variant: PLButton.Secondary
                size: PLButton.Md
                onClicked: TaskListKit.copyLink(card.detail.link)
            }
            Text {
                visible: !card.hasLink
                text: "No link for this message"
                font: Theme.F.meta
                color: Theme.textTertiary
            }
        }
    }
}

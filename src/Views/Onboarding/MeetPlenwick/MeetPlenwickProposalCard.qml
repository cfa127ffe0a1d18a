import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A Slack reply waiting for the user's OK; then what became of it.
Item {
    id: proposal
    objectName: "proposalCard"
    property string channel
    property string draft
    property int cardState: MeetMessage.Open
    property var accept: null
    property var edit: null
    property var decline: null
    property var undo: null
    // Undone reads as open.
    readonly property int look: cardState === MeetMessage.Undone ? MeetMessage.Open : cardState

    implicitHeight: looks.implicitHeight
    TransitionLoader {
        id: looks
        width: proposal.width
        key: proposal.look
        animation: GK.bouncy
        transition: AnyTransition.opacity()
        sourceComponent: proposal.look === MeetMessage.Accepted ? acceptedLook
                         : proposal.look === MeetMessage.Declined ? declinedLook : openLook
    }
    Component {
        id: acceptedLook
        MeetPlenwickAppliedCard {
            width: proposal.width
            title: qsTr("Posted to Slack")
            detail: proposal.draft
            undone: false
            isLatest: false
            toggle: proposal.undo
        }
    }
    Component {
        id: declinedLook
        Rectangle {
            objectName: "proposalDeclined"
            width: proposal.width
            implicitHeight: 36
            radius: 10
            color: OB.rowFocus
            antialiasing: true
            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "x"; size: 13; color: OB.ink3 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Draft declined \u2014 nothing was sent.")
                    font: Fonts.ui(12)
                    color: OB.ink3
                }
            }
            KitButton {
                objectName: "proposalUndo"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                focusPolicy: Qt.NoFocus
                text: qsTr("Undo")
                onClicked: if (proposal.undo) proposal.undo()
                background: null
                contentItem: Text { text: qsTr("Undo"); font: Fonts.ui(11.5, Font.Medium); color: OB.ink2 }
            }
        }
    }
    Component {
        id: openLook
        Rectangle {
            width: proposal.width
            implicitHeight: openColumn.implicitHeight + 24
            radius: 10
            color: OB.ghost
            border.width: 1
            border.color: OB.edge
            antialiasing: true
            Column {
                id: openColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                Row {
                    width: parent.width
                    spacing: 8
                    SlackLogo { anchors.verticalCenter: parent.verticalCenter; size: 13 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 13 - okText.implicitWidth - 16
                        text: proposal.channel
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, Font.Medium)
                        color: OB.ink
                        elide: Text.ElideRight
                    }
                    Text {
                        id: okText
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Needs your OK")
                        font: Fonts.ui(10.5)
                        color: OB.gold
                    }
                }
                Item {
                    width: parent.width
                    implicitHeight: draftText.implicitHeight
                    Rectangle { width: 2; height: parent.height; color: OB.edge }
                    Text {
                        id: draftText
                        objectName: "proposalDraft"
                        x: 10
                        width: parent.width - 10
                        text: proposal.draft
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: OB.ink
                        wrapMode: Text.Wrap
                        readonly property var lines: OB.lineHeight(14.4, 12)
                        lineHeightMode: Text.FixedHeight
                        lineHeight: lines.line
                        topPadding: lines.padding
                        bottomPadding: lines.padding
                    }
                }
                Row {
                    spacing: 6
                    GKScaleStyle {
                        objectName: "proposalAccept"
                        pressScale: 0.95
                        focusPolicy: Qt.NoFocus
                        Accessible.name: qsTr("Accept")
                        onClicked: if (proposal.accept) proposal.accept()
                        contentItem: Rectangle {
                            implicitWidth: acceptRow.implicitWidth + 18
                            implicitHeight: acceptRow.implicitHeight + 10
                            radius: 7
                            color: V8.button
                            antialiasing: true
                            Row {
                                id: acceptRow
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text { text: qsTr("Accept"); font: Fonts.ui(11.5, Font.DemiBold); color: V8.onButton }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "\u23ce"
                                    font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                                    color: V8.onButton
                                    opacity: 0.5
                                }
                            }
                        }
                    }
                    MeetPlenwickQuietButton { objectName: "proposalEdit"; title: qsTr("Edit"); perform: proposal.edit }
                    MeetPlenwickQuietButton { objectName: "proposalDecline"; title: qsTr("Decline"); perform: proposal.decline }
                }
            }
        }
    }
}
